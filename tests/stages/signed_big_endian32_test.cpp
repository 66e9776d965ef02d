/*
 * Checks a four-byte integer form in which each byte is a signed digit of base 256, highest first,
 * so a lower byte of 0x80 or more borrows one from the byte above. A fixed table pins known pairs
 * in both directions. Wide sweeps then compare the encoder with an independent formula and decode
 * the result again. The last test starts from random bytes instead, so the two functions are held
 * to be exact inverses.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "stages/signed_big_endian32.h"
#include "test_support.h"

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t count) {
    std::string text;
    // Room for a space, two hex digits and the terminating NUL, the longest piece written below.
    char pair[4];
    for (std::size_t k = 0; k < count; ++k) {
        std::snprintf(pair, sizeof pair, k ? " %02X" : "%02X", bytes[k]);
        text += pair;
    }
    return text;
}

std::string encoded(std::uint32_t value) {
    unsigned char bytes[4];
    encodeSignedBigEndian32(value, bytes);
    return hexOf(bytes, 4);
}

std::uint32_t decoded(const std::string& text) {
    Bytes bytes = hex(text);
    return decodeSignedBigEndian32(bytes.data());
}

// The bytes text is compared with hexOf output as well as parsed, so rows need upper-case digits
// and single spaces.
struct EncodingCase {
    std::uint32_t value;
    const char* bytes;
};

// The encoding as the files carry it, both ways.
const EncodingCase encodingTable[] = {
    {0, "00 00 00 00"},          {127, "00 00 00 7F"},        {128, "00 00 01 80"},
    {255, "00 00 01 FF"},        {256, "00 00 01 00"},        {383, "00 00 01 7F"},
    {384, "00 00 02 80"},        {32767, "00 01 80 FF"},      {32768, "00 01 80 00"},
    {65535, "00 01 00 FF"},      {4'999'999, "00 4C 4B 3F"},  {0x00808080, "01 81 81 80"},
    {0x7FFFFFFF, "80 00 00 FF"}, {0xFFFFFFFF, "00 00 00 FF"},
};

TEST(SignedBigEndian32, EncodesEveryRowOfTheTable) {
    for (const EncodingCase& row : encodingTable) EXPECT_EQ(encoded(row.value), row.bytes) << "value " << row.value;
}

TEST(SignedBigEndian32, DecodesEveryRowOfTheTable) {
    for (const EncodingCase& row : encodingTable) EXPECT_EQ(decoded(row.bytes), row.value) << row.bytes;
}

TEST(SignedBigEndian32, DecodesBytesThatNoSmallValueGives) {
    EXPECT_EQ(decoded("80 00 00 00"), 0x80000000u);
    EXPECT_EQ(decoded("00 00 00 80"), 0xFFFFFF80u);  // -128
    // Each byte counts as -1: -(0x01000000 + 0x00010000 + 0x00000100 + 1) is -0x01010101, which
    // wraps to 0xFEFEFEFF.
    EXPECT_EQ(decoded("FF FF FF FF"), 0xFEFEFEFFu);
}

// The second description of the form: plain big-endian bytes of
// value + 0x00808080 with the top bit of the three lower bytes inverted.
std::array<unsigned char, 4> offsetForm(std::uint32_t value) {
    // The addition makes the borrows ordinary carries: 128 gives 0x00808100, and inverting the
    // three top bits leaves 00 00 01 80. It may wrap past 32 bits, as for 0xFFFFFFFF.
    std::uint32_t shifted = value + 0x00808080u;
    return {static_cast<unsigned char>(shifted >> 24), static_cast<unsigned char>((shifted >> 16) ^ 0x80),
            static_cast<unsigned char>((shifted >> 8) ^ 0x80), static_cast<unsigned char>(shifted ^ 0x80)};
}

TEST(SignedBigEndian32, AgreesWithTheOffsetFormAndRoundTrips) {
    std::mt19937 random(20240601);
    auto check = [](std::uint32_t value) {
        unsigned char bytes[4];
        encodeSignedBigEndian32(value, bytes);
        std::array<unsigned char, 4> expected = offsetForm(value);
        // A failed ASSERT returns from the lambda alone, so the loops go on to the next value.
        ASSERT_EQ(hexOf(bytes, 4), hexOf(expected.data(), 4)) << "value " << value;
        ASSERT_EQ(decodeSignedBigEndian32(bytes), value);
    };
    for (std::uint32_t value = 0; value < (1u << 18); ++value) check(value);
    for (std::uint32_t value = 0xFFFFFFFFu; value > 0xFFFFFFFFu - (1u << 16); --value) check(value);
    // 0x7F7F7F is the largest low part that leaves the top byte unchanged; one more carries into
    // it, so 0x007F7F80 becomes 01 80 80 80.
    for (std::uint32_t high = 0; high < 256; ++high)
        for (std::uint32_t low : {0x000000u, 0x7F7F7Fu, 0x7F7F80u, 0x808080u, 0xFFFFFFu}) check(high << 24 | low);
    for (int k = 0; k < 1'000'000; ++k) check(random());
}

TEST(SignedBigEndian32, EveryByteStringDecodesToTheValueThatEncodesBackToIt) {
    std::mt19937 random(77);
    for (int k = 0; k < 1'000'000; ++k) {
        std::uint32_t raw = random();
        unsigned char bytes[4] = {static_cast<unsigned char>(raw >> 24), static_cast<unsigned char>(raw >> 16),
                                  static_cast<unsigned char>(raw >> 8), static_cast<unsigned char>(raw)};
        unsigned char again[4];
        encodeSignedBigEndian32(decodeSignedBigEndian32(bytes), again);
        ASSERT_EQ(hexOf(again, 4), hexOf(bytes, 4));
    }
}

}  // namespace

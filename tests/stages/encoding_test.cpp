/*
 * Checks two codings against fixed tables and against themselves in reverse: the four-byte form of
 * 32-bit numbers and the letter codes 1 to 37 of single bytes. For the numbers, small helpers turn
 * bytes into hex text, so that a failure prints readable rows, and a second way of computing the
 * form is compared with the encoder over dense ranges and random values. The letter tests run from
 * one table in both directions and also check bytes that must give no code.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "graph/letter_code.h"
#include "stages/signed_big_endian32.h"
#include "test_support.h"

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t count) {
    std::string text;
    // Room for exactly a space, two hex digits and the closing NUL; only the first byte goes
    // without the space.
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

// The text must spell at least four bytes, since the decoder gets a bare pointer and no length.
std::uint32_t decoded(const std::string& text) {
    Bytes bytes = hex(text);
    return decodeSignedBigEndian32(bytes.data());
}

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
    // Each byte counts as signed, so 80 in the last place is -128 and wraps to 0xFFFFFF80 as an
    // unsigned value.
    EXPECT_EQ(decoded("00 00 00 80"), 0xFFFFFF80u);  // -128
    // Four times -1 in its place: -(0x01000000 + 0x00010000 + 0x00000100 + 1) is -0x01010101,
    // which wraps to 0xFEFEFEFF.
    EXPECT_EQ(decoded("FF FF FF FF"), 0xFEFEFEFFu);
}

// The second description of the form: plain big-endian bytes of
// value + 0x00808080 with the top bit of the three lower bytes inverted.
std::array<unsigned char, 4> offsetForm(std::uint32_t value) {
    // Adding 0x80 to each lower byte makes the carry that a negative byte needs from its
    // neighbour. For 255 the sum is 0x0080817F, and inverting the top bits of the lower three
    // bytes gives 00 00 01 FF. Near the top of the range the sum wraps modulo 2^32, as the form
    // requires.
    std::uint32_t shifted = value + 0x00808080u;
    return {static_cast<unsigned char>(shifted >> 24), static_cast<unsigned char>((shifted >> 16) ^ 0x80),
            static_cast<unsigned char>((shifted >> 8) ^ 0x80), static_cast<unsigned char>(shifted ^ 0x80)};
}

TEST(SignedBigEndian32, AgreesWithTheOffsetFormAndRoundTrips) {
    std::mt19937 random(20240601);
    // An ASSERT inside the lambda leaves only the lambda, so after a failing value the loops go on
    // to the next one.
    auto check = [](std::uint32_t value) {
        unsigned char bytes[4];
        encodeSignedBigEndian32(value, bytes);
        std::array<unsigned char, 4> expected = offsetForm(value);
        ASSERT_EQ(hexOf(bytes, 4), hexOf(expected.data(), 4)) << "value " << value;
        ASSERT_EQ(decodeSignedBigEndian32(bytes), value);
    };
    for (std::uint32_t value = 0; value < (1u << 18); ++value) check(value);
    for (std::uint32_t value = 0xFFFFFFFFu; value > 0xFFFFFFFFu - (1u << 16); --value) check(value);
    // Every top byte meets low parts on both sides of the carry: 0x7F7F7F + 0x808080 is 0xFFFFFF
    // and stays below the top byte, while 0x7F7F80 carries one into it.
    for (std::uint32_t high = 0; high < 256; ++high)
        for (std::uint32_t low : {0x000000u, 0x7F7F7Fu, 0x7F7F80u, 0x808080u, 0xFFFFFFu}) check(high << 24 | low);
    for (int k = 0; k < 1'000'000; ++k) check(random());
}

TEST(SignedBigEndian32, EveryByteStringDecodesToTheValueThatEncodesBackToIt) {
    std::mt19937 random(77);
    for (int k = 0; k < 1'000'000; ++k) {
        // Starting from bytes rather than values shows that no two byte strings share a value: if
        // they did, one of them would not come back.
        std::uint32_t raw = random();
        unsigned char bytes[4] = {static_cast<unsigned char>(raw >> 24), static_cast<unsigned char>(raw >> 16),
                                  static_cast<unsigned char>(raw >> 8), static_cast<unsigned char>(raw)};
        unsigned char again[4];
        encodeSignedBigEndian32(decodeSignedBigEndian32(bytes), again);
        ASSERT_EQ(hexOf(again, 4), hexOf(bytes, 4));
    }
}

struct LetterRow {
    int code;
    const char* letter;  // UTF-8
    unsigned char byte;  // Windows-1250
};

const LetterRow letterTable[37] = {
    {1, "a", 0x61},  {2, "ą", 0xB9},  {3, "b", 0x62},  {4, "c", 0x63},  {5, "ć", 0xE6},  {6, "d", 0x64},
    {7, "e", 0x65},  {8, "ę", 0xEA},  {9, "f", 0x66},  {10, "g", 0x67}, {11, "h", 0x68}, {12, "i", 0x69},
    {13, "j", 0x6A}, {14, "k", 0x6B}, {15, "l", 0x6C}, {16, "ł", 0xB3}, {17, "m", 0x6D}, {18, "n", 0x6E},
    {19, "ń", 0xF1}, {20, "o", 0x6F}, {21, "ó", 0xF3}, {22, "p", 0x70}, {23, "q", 0x71}, {24, "r", 0x72},
    {25, "s", 0x73}, {26, "ś", 0x9C}, {27, "t", 0x74}, {28, "u", 0x75}, {29, "w", 0x77}, {30, "x", 0x78},
    {31, "y", 0x79}, {32, "z", 0x7A}, {33, "ż", 0xBF}, {34, "ź", 0x9F}, {35, "X", 0x58}, {36, "Y", 0x59},
    {37, "Z", 0x5A},
};

TEST(LetterCode, TableBytesAreTheWindows1250FormOfItsLetters) {
    for (const LetterRow& row : letterTable)
        EXPECT_EQ(cp1250(row.letter), std::string(1, static_cast<char>(row.byte))) << "code " << row.code;
}

TEST(LetterCode, EveryByteGivesItsTableCodeOrZero) {
    // Bytes without a row keep the 0 that means no letter.
    int expected[256] = {};
    for (const LetterRow& row : letterTable) expected[row.byte] = row.code;
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(letterCode(static_cast<unsigned char>(byte)), expected[byte]) << "byte 0x" << std::hex << byte;

    // The bytes most easily taken for letters.
    for (unsigned char byte : {'v', 'V', 'A', 'Q', 'W', '\0'}) EXPECT_EQ(letterCode(byte), 0) << byte;
    // These run up to the byte just before 0x9C, the lowest byte above 0x7F that has a code.
    for (int byte = 0x80; byte <= 0x9B; ++byte) EXPECT_EQ(letterCode(static_cast<unsigned char>(byte)), 0) << byte;
    for (const char* upper : {"Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"})
        EXPECT_EQ(letterCode(static_cast<unsigned char>(cp1250(upper)[0])), 0) << upper;
    EXPECT_EQ(letterCode(0x9C), 26);
}

TEST(LetterCode, LetterOfCodeIsTheInverse) {
    for (const LetterRow& row : letterTable) {
        EXPECT_EQ(letterOfCode(row.code), row.byte) << "code " << row.code;
        // The way back also shows that no two codes share a byte.
        EXPECT_EQ(letterCode(letterOfCode(row.code)), row.code);
    }
    // Codes just outside 1 to 37 give byte 0. 256 would become 0 and 255 would stay 255 if cut to
    // a byte, so the range has to be checked on the int.
    for (int code : {-1, 0, 38, 255, 256}) EXPECT_EQ(letterOfCode(code), 0) << "code " << code;
}

}  // namespace

// The 4-byte number form of all three graph files: big-endian, with the three
// lower bytes read as signed digits (-128 to 127) and the first byte carrying
// the rest modulo 256. Inline: the files hold millions of these numbers.
#pragma once

#include <cstdint>

// Each lower digit taken as signed borrows one from the byte above when its
// top bit is set: adding 0x80 to each lower byte carries exactly those
// borrows up, and flipping the top bits back gives the digits; reading undoes
// both steps. Four plain stores or loads, which the compiler merges into one.
inline constexpr std::uint32_t signedDigitBits = 0x00808080u;

inline void encodeSignedBigEndian32(std::uint32_t value, unsigned char bytes[4]) {
    std::uint32_t digits = (value + signedDigitBits) ^ signedDigitBits;
    bytes[0] = static_cast<unsigned char>(digits >> 24);
    bytes[1] = static_cast<unsigned char>(digits >> 16);
    bytes[2] = static_cast<unsigned char>(digits >> 8);
    bytes[3] = static_cast<unsigned char>(digits);
}

inline std::uint32_t decodeSignedBigEndian32(const unsigned char bytes[4]) {
    std::uint32_t digits = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
    return (digits ^ signedDigitBits) - signedDigitBits;
}

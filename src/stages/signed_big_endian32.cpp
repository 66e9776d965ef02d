#include "stages/signed_big_endian32.h"

namespace {
std::uint32_t signedReading(unsigned char byte) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte))); }
}  // namespace

// Each lower digit taken as signed borrows one from the byte above when its
// top bit is set: adding 0x80 to each lower byte carries exactly those
// borrows up, and flipping the top bits back gives the digits. Four plain
// stores of one number, which the compiler merges into one.
void encodeSignedBigEndian32(std::uint32_t value, unsigned char bytes[4]) {
    std::uint32_t digits = (value + 0x00808080u) ^ 0x00808080u;
    bytes[0] = static_cast<unsigned char>(digits >> 24);
    bytes[1] = static_cast<unsigned char>(digits >> 16);
    bytes[2] = static_cast<unsigned char>(digits >> 8);
    bytes[3] = static_cast<unsigned char>(digits);
}

std::uint32_t decodeSignedBigEndian32(const unsigned char bytes[4]) {
    std::uint32_t value = signedReading(bytes[0]);
    for (int index = 1; index < 4; ++index) value = value * 256u + signedReading(bytes[index]);
    return value;
}

// The 4-byte number form of all three graph files: big-endian, with the three
// lower bytes read as signed digits (-128 to 127) and the first byte carrying
// the rest modulo 256.
#pragma once

#include <cstdint>

void encodeSignedBigEndian32(std::uint32_t value, unsigned char bytes[4]);
std::uint32_t decodeSignedBigEndian32(const unsigned char bytes[4]);

#include "stages/signed_big_endian32.h"

namespace {
std::uint32_t signedReading(unsigned char byte) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte))); }
}  // namespace

void encodeSignedBigEndian32(std::uint32_t value, unsigned char bytes[4]) {
    for (int index = 3; index > 0; --index) {
        unsigned char low = static_cast<unsigned char>(value);
        bytes[index] = low;
        value = (value - signedReading(low)) >> 8;
    }
    bytes[0] = static_cast<unsigned char>(value);
}

std::uint32_t decodeSignedBigEndian32(const unsigned char bytes[4]) {
    std::uint32_t value = signedReading(bytes[0]);
    for (int index = 1; index < 4; ++index) value = value * 256u + signedReading(bytes[index]);
    return value;
}

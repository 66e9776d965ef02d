// A 64-bit finalising mix: spreads every input bit over the whole value, for
// the hash tables that intern child lists.
#pragma once

#include <cstdint>

inline std::uint64_t mix(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    value ^= value >> 31;
    return value;
}

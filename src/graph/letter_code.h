// Dictionary codes of the 37 letters the game knows: the lower-case Polish
// alphabet with q and x, without v, ż before ź, then X, Y, Z. Every other
// byte has code 0.
#pragma once

#include <array>
#include <cstdint>

constexpr int largestLetterCode = 37;

namespace letter_tables {

// In code order, code 1 first.
inline constexpr unsigned char letters[largestLetterCode] = {
    0x61, 0xB9, 0x62, 0x63, 0xE6, 0x64, 0x65, 0xEA, 0x66, 0x67, 0x68, 0x69, 0x6A,
    0x6B, 0x6C, 0xB3, 0x6D, 0x6E, 0xF1, 0x6F, 0xF3, 0x70, 0x71, 0x72, 0x73, 0x9C,
    0x74, 0x75, 0x77, 0x78, 0x79, 0x7A, 0xBF, 0x9F, 0x58, 0x59, 0x5A,
};

constexpr std::array<unsigned char, 256> codeTable() {
    std::array<unsigned char, 256> table{};
    for (int code = 1; code <= largestLetterCode; ++code) table[letters[code - 1]] = static_cast<unsigned char>(code);
    return table;
}

inline constexpr std::array<unsigned char, 256> codes = codeTable();

}  // namespace letter_tables

constexpr int letterCode(unsigned char letter) { return letter_tables::codes[letter]; }

// The Windows-1250 byte of a code from 1 to 37; 0 for any other code.
constexpr unsigned char letterOfCode(int code) { return code >= 1 && code <= largestLetterCode ? letter_tables::letters[code - 1] : 0; }

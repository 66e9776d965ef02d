/*
 * Checks letterCode and letterOfCode against one table of codes, letters and bytes. The table's
 * bytes are first compared with what cp1250 makes of its letters, since the other tests take them
 * as given. Then all 256 bytes are turned into codes, and the codes back into bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "graph/letter_code.h"
#include "test_support.h"

namespace {

struct LetterRow {
    int code;
    const char* letter;  // UTF-8
    unsigned char byte;  // Windows-1250
};

// The size is fixed at 37: with a row taken out, the last would be zeroed and its letter null.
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
    int expected[256] = {};
    // Bytes without a row keep the 0 they start with: expected[0xB9] becomes 2, expected['v']
    // stays 0.
    for (const LetterRow& row : letterTable) expected[row.byte] = row.code;
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(letterCode(static_cast<unsigned char>(byte)), expected[byte]) << "byte 0x" << std::hex << byte;

    // The bytes most easily taken for letters.
    for (unsigned char byte : {'v', 'V', 'A', 'Q', 'W', '\0'}) EXPECT_EQ(letterCode(byte), 0) << byte;
    // The range ends just before 0x9C, ś, the lowest byte above 0x7F that has a code.
    for (int byte = 0x80; byte <= 0x9B; ++byte) EXPECT_EQ(letterCode(static_cast<unsigned char>(byte)), 0) << byte;
    for (const char* upper : {"Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"})
        EXPECT_EQ(letterCode(static_cast<unsigned char>(cp1250(upper)[0])), 0) << upper;
    EXPECT_EQ(letterCode(0x9C), 26);
}

TEST(LetterCode, LetterOfCodeIsTheInverse) {
    for (const LetterRow& row : letterTable) {
        EXPECT_EQ(letterOfCode(row.code), row.byte) << "code " << row.code;
        EXPECT_EQ(letterCode(letterOfCode(row.code)), row.code);
    }
    // Codes on either side of 1 to 37 give the byte 0, whose own code is 0.
    for (int code : {-1, 0, 38, 255, 256}) EXPECT_EQ(letterOfCode(code), 0) << "code " << code;
}

}  // namespace

// Cutting a word list down before stage 1: words longer than a chosen length,
// and on request the words the game cannot play (a letter without a letter
// code, stored as code 0). The result is a new list that stage 1 reads to
// exactly the kept words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "graph/word_table.h"

struct WordFilter {
    std::size_t maxLength = longestWord;  // 1 to 15 bytes
    bool skipUnplayable = false;
};

struct FilterReport {
    std::size_t read = 0;                 // words of the list
    std::size_t tooLong = 0;              // dropped: more than maxLength bytes
    std::size_t unplayable = 0;           // words within the length holding a letter without a code
    std::size_t kept = 0;                 // words of the new list
    std::vector<std::string> unplayableExamples;  // the first few, as in the list
};

constexpr std::size_t unplayableExampleCount = 5;

// The kept words, one a line (LF), in list order.
std::string filterWordList(std::string_view list, const WordFilter& filter, FilterReport& report);

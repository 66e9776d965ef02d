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
    std::size_t maxLength = longestWord;  // 1 to 15 bytes, or noLengthCut
    bool skipUnplayable = false;
};

struct FilterReport {
    std::size_t read = 0;                 // words of the list
    std::size_t tooLong = 0;              // dropped: more than maxLength bytes
    std::size_t unplayable = 0;           // words stage 1 stores holding a letter without a code
    std::size_t kept = 0;                 // words of the new list
    std::vector<std::string> unplayableExamples;  // the first few, as in the list
};

constexpr std::size_t unplayableExampleCount = 5;
// Every word kept whatever its length: stage 1 skips and counts the words of
// more than 15 bytes.
constexpr std::size_t noLengthCut = static_cast<std::size_t>(-1);

// The kept words, one a line (LF), in list order; with keepWords false only
// the report, for a list that goes to stage 1 as it stands.
std::string filterWordList(std::string_view list, const WordFilter& filter, FilterReport& report, bool keepWords = true);

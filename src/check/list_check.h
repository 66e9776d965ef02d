// Whether a dictionary holds exactly the words of a list, as the game sees
// both: letter codes, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The list's words as the trie stores them and the game reads them: words of
// more than 15 bytes left out, each cut at a NUL byte (an empty one is the
// one letter of code 0), every byte turned into its letter code. Sorted,
// without duplicates.
std::vector<std::string> gameWordsOfList(const std::vector<std::string_view>& words);

struct WordComparison {
    std::size_t listWords = 0;        // distinct, as the game sees them
    std::size_t dictionaryWords = 0;  // distinct
    std::size_t missing = 0;          // in the list, not in the dictionary
    std::size_t extra = 0;            // in the dictionary, not in the list
    std::vector<std::string> missingExamples, extraExamples;  // the first few in code order
    bool same() const { return missing == 0 && extra == 0; }
};

constexpr std::size_t comparisonExampleCount = 5;

// Both sides as letter-code words; the list's sorted and distinct as
// gameWordsOfList gives them, the dictionary's in any order.
WordComparison compareGameWords(const std::vector<std::string>& listWords, std::vector<std::string> dictionaryWords);

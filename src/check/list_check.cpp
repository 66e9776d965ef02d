/*
 * Reduces a word list to sorted, distinct letter-code words and compares it with a dictionary's
 * words in one merge pass. The merge relies on both sides having the same string order and no
 * duplicates.
 */
#include "check/list_check.h"

#include <algorithm>

#include "filter/word_list.h"
#include "graph/letter_code.h"
#include "graph/word_table.h"

std::vector<std::string> gameWordsOfList(const std::vector<std::string_view>& words) {
    std::vector<std::string> game;
    game.reserve(words.size());
    for (std::string_view word : words) {
        // Tests the full length, before trieLetters is applied, so an overlong word is dropped
        // even if a NUL byte would have cut it short.
        if (word.size() > longestWord) continue;
        std::string codes;
        for (unsigned char letter : trieLetters(word)) codes.push_back(static_cast<char>(letterCode(letter)));
        game.push_back(std::move(codes));
    }
    // Sorted after the conversion, because different bytes can share a code and so make two list
    // words equal.
    std::sort(game.begin(), game.end());
    game.erase(std::unique(game.begin(), game.end()), game.end());
    return game;
}

WordComparison compareGameWords(const std::vector<std::string>& listWords, std::vector<std::string> dictionaryWords) {
    std::sort(dictionaryWords.begin(), dictionaryWords.end());
    dictionaryWords.erase(std::unique(dictionaryWords.begin(), dictionaryWords.end()), dictionaryWords.end());
    WordComparison result;
    result.listWords = listWords.size();
    result.dictionaryWords = dictionaryWords.size();
    auto note = [](std::size_t& count, std::vector<std::string>& examples, const std::string& word) {
        ++count;
        if (examples.size() < comparisonExampleCount) examples.push_back(word);
    };
    std::size_t a = 0, b = 0;
    while (a < listWords.size() || b < dictionaryWords.size()) {
        // The smaller front word has no partner on the other side. For list 1, 3 and dictionary 2,
        // 3, word 1 is missing, 2 is extra and 3 matches.
        if (b == dictionaryWords.size() || (a < listWords.size() && listWords[a] < dictionaryWords[b])) {
            note(result.missing, result.missingExamples, listWords[a++]);
        } else if (a == listWords.size() || dictionaryWords[b] < listWords[a]) {
            note(result.extra, result.extraExamples, dictionaryWords[b++]);
        } else {
            ++a;
            ++b;
        }
    }
    return result;
}

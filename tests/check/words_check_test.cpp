// The words a dictionary holds, and whether they are exactly a list's.
#include <gtest/gtest.h>

#include <algorithm>

#include "check/dictionary_reader.h"
#include "check/list_check.h"
#include "filter/word_list.h"
#include "stage_runs.h"

namespace {

// Lists the words of dictionaries the stages build and compares them with the words of the source
// list, both as strings of letter codes. gameWordsOf turns the list into the words a trie would
// store, wordsOf walks the records, and compareGameWords counts what either side lacks. The tests
// first pin down each step on small examples, then run them together on generated lists.
constexpr int a = 1, b = 3, c = 4, d = 6;

std::vector<std::string> wordsOf(const std::vector<DictionaryRecord>& records) {
    std::vector<std::string> words;
    std::string problem;
    // ASSERT_TRUE needs a function that returns void, so a failed listing is recorded here and the
    // caller goes on with the words gathered.
    EXPECT_TRUE(listDictionaryWords(records, words, problem)) << problem;
    return words;
}

std::vector<std::string> gameWordsOf(const std::string& list) { return gameWordsOfList(splitWordList(list).words); }

TEST(DictionaryWords, ComeInFileOrderForTheWorkedExamples) {
    struct Case {
        const char* list;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"abc\nadc\n", {codes({a, b, c}), codes({a, d, c})}},
        {"a\n", {codes({a})}},
        {"ab\nac\nb\n", {codes({a, b}), codes({a, c}), codes({b})}},
        {"ab\ncb\n", {codes({a, b}), codes({c, b})}},
    };
    for (const Case& example : cases) {
        std::vector<std::string> words = wordsOf(dictionaryByStages(example.list));
        EXPECT_EQ(words, example.words) << example.list;
        EXPECT_EQ(compareGameWords(gameWordsOf(example.list), words).same(), true) << example.list;
    }
}

TEST(WordOfGameWord, GivesTheLettersBackAndAQuestionMarkForCodeZero) {
    EXPECT_EQ(wordOfGameWord(gameWord("\xBF\xF3\xB3w")), "\xBF\xF3\xB3w");  // żółw
    EXPECT_EQ(wordOfGameWord(gameWord("XYZxyz")), "XYZxyz");
    EXPECT_EQ(wordOfGameWord(gameWord("Ala-v")), "?la??");
    EXPECT_EQ(wordOfGameWord(codes({0})), "?");
    // Read as a list again, the output gives the same game words.
    EXPECT_EQ(gameWord(wordOfGameWord(gameWord("Ala-v"))), gameWord("Ala-v"));
}

TEST(GameWordsOfList, SeesTheListAsTheTrieStoresIt) {
    using namespace std::string_literals;
    // The s suffix takes the length from the literal, so the list keeps its NUL and all that
    // follows; made from a plain char pointer it would end at kot.
    const std::string list = "ala\nAla\nOla\n\n\nabcdefghijklmnop\nabcdefghijklmno\nkot\0ek\nkot\r\n"s;
    std::vector<std::string> expected = {
        codes({0}),                                   // the empty line, once
        codes({0, 15, 1}),                            // Ala and Ola are one game word
        gameWord("abcdefghijklmno"),                  // 15 letters stay, 16 go
        gameWord("ala"),
        gameWord("kot"),                              // kot\0ek is cut at the NUL
    };
    // gameWordsOf gives its words sorted, so the table above can stand in any order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gameWordsOf(list), expected);
}

TEST(CompareGameWords, CountsMissingAndExtraWordsWithTheFirstFew) {
    std::vector<std::string> list, dictionary;
    for (char letter = 1; letter <= 10; ++letter) list.push_back(std::string(2, letter));
    // The dictionary lacks the first 3 of the 10 list words and holds the other 7, and the entries
    // added below bring 2 new words: 10 entries, but 9 different words.
    dictionary = {list.begin() + 3, list.end()};
    dictionary.push_back(codes({20}));
    dictionary.push_back(codes({20}));  // the same word twice counts once
    dictionary.push_back(codes({21}));
    WordComparison result = compareGameWords(list, dictionary);
    EXPECT_FALSE(result.same());
    EXPECT_EQ(result.listWords, 10u);
    EXPECT_EQ(result.dictionaryWords, 9u);
    EXPECT_EQ(result.missing, 3u);
    EXPECT_EQ(result.missingExamples, (std::vector<std::string>{list[0], list[1], list[2]}));
    EXPECT_EQ(result.extra, 2u);
    EXPECT_EQ(result.extraExamples, (std::vector<std::string>{codes({20}), codes({21})}));
    EXPECT_TRUE(compareGameWords(list, list).same());
}

TEST(CompareGameWords, HoldsForGeneratedListsAndCatchesOneWordLess) {
    std::mt19937 random(20261222);
    const std::string letters = "abcdeAB\xB9\xBFv";
    for (int round = 0; round < 4; ++round) {
        std::string list = randomList(random, 300, letters, round < 2 ? 6 : 17);
        std::vector<std::string> held = wordsOf(dictionaryByStages(list));
        std::vector<std::string> expected = gameWordsOf(list);
        EXPECT_TRUE(compareGameWords(expected, held).same()) << list;

        std::string shorter = list.substr(list.find('\n') + 1);
        std::vector<std::string> fewer = gameWordsOf(shorter);
        // The first line may be a repeat, a look-alike of another line or too long to be stored,
        // and then dropping it changes nothing. Otherwise exactly one word is gone from the list,
        // and the dictionary has it as its one extra.
        if (fewer.size() < expected.size()) {
            WordComparison result = compareGameWords(fewer, held);
            EXPECT_EQ(result.extra, 1u);
            EXPECT_EQ(result.missing, 0u);
        }
    }
}

}  // namespace

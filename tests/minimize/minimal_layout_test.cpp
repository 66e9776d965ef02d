// The minimal layout, read back by the same reader as the stages' files.
#include <gtest/gtest.h>

#include <algorithm>

#include "check/dictionary_info.h"
#include "check/dictionary_reader.h"
#include "check/list_check.h"
#include "filter/word_list.h"
#include "minimize/minimal_layout.h"
#include "stage_runs.h"

namespace {

constexpr int a = 1, b = 3, c = 4, d = 6, x = 30, y = 31, Z = 37;

const DictionaryRecord sentinel = record(Z, true, false, 0);
const DictionaryRecord zero = record(0, false, false, 0);

bool operator==(const DictionaryRecord& left, const DictionaryRecord& right) {
    return left.childPosition == right.childPosition && left.flagsAndCode == right.flagsAndCode;
}

std::vector<DictionaryRecord> minimalOf(const std::string& list, MinimalLayoutReport* reportOut = nullptr) {
    const NodeStore trie = trieOf(list);
    std::vector<CompactNode> nodes;
    MinimalLayoutReport report;
    EXPECT_EQ(buildMinimalLayout(trie, nodes, report), MinimalLayoutResult::done);
    EXPECT_EQ(report.records, nodes.size());
    if (reportOut) *reportOut = report;
    return recordsOf(nodes);
}

std::vector<std::string> wordsOf(const std::vector<DictionaryRecord>& records) {
    std::vector<std::string> words;
    std::string problem;
    EXPECT_TRUE(listDictionaryWords(records, words, problem)) << problem;
    return words;
}

std::vector<std::string> sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

TEST(MinimalLayout, LaysOutTheWorkedExamples) {
    struct Case {
        const char* list;
        std::size_t records;
        std::size_t tailPositions;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        // The list below b and d is stored once, as the stages store it.
        {"abc\nadc\n", 7, 0, {codes({a, b, c}), codes({a, d, c})}},
        {"a\n", 4, 0, {codes({a})}},
        {"ab\nac\nb\n", 7, 0, {codes({a, b}), codes({a, c}), codes({b})}},
        // Whatever the order file would say, a and c share the list b.
        {"ab\ncb\n", 6, 0, {codes({a, b}), codes({c, b})}},
        // The list of y (a) is the tail of the list of x (a, b).
        {"xa\nxb\nya\n", 7, 1, {codes({x, a}), codes({x, b}), codes({y, a})}},
    };
    for (const Case& example : cases) {
        std::vector<DictionaryRecord> records = minimalOf(example.list);
        EXPECT_EQ(records.size(), example.records) << example.list;
        EXPECT_TRUE(records.front() == sentinel);
        EXPECT_TRUE(records[records.size() - 2] == zero && records.back() == zero);
        DictionaryInfo info = describeDictionary(records, 0);
        EXPECT_TRUE(info.problems.empty()) << example.list << info.problems.front();
        EXPECT_EQ(info.tailPositions, example.tailPositions) << example.list;
        EXPECT_EQ(sorted(wordsOf(records)), sorted(example.words)) << example.list;
    }
    // With the shared tail, the record y names lies inside the run of x's list.
    std::vector<DictionaryRecord> records = minimalOf("xa\nxb\nya\n");
    ASSERT_EQ(records[1].letterCode(), x);
    ASSERT_EQ(records[2].letterCode(), y);
    EXPECT_EQ(records[2].childPosition, records[1].childPosition + 1);
    EXPECT_EQ(records[records[2].childPosition].letterCode(), a);
    EXPECT_EQ(checkDictionaryShape(records).size(), 1u);
}

TEST(MinimalLayout, JoinsMembersOfTheSameLetterCode) {
    // A, B and v all have code 0: one member, whose list holds b, c and d.
    std::vector<DictionaryRecord> records = minimalOf("Ab\nBc\nvd\nA\n");
    EXPECT_EQ(sorted(wordsOf(records)), sorted({codes({0}), codes({0, b}), codes({0, c}), codes({0, d})}));
    EXPECT_EQ(records.size(), 1u + 1 + 3 + 2);
}

TEST(MinimalLayout, IsNoLargerThanTheStagesAndHoldsTheSameWordsOnGeneratedLists) {
    std::mt19937 random(5150);
    struct Shape {
        std::string letters;
        std::size_t words, maxLength;
    };
    const Shape shapes[] = {
        {"ab", 40, 6},
        {"abc", 300, 8},
        {"aeioukrst", 2000, 10},
        {"abcAB\xB9\xBF-v\r", 1500, 15},
        {"abcdefgh", 3000, 17},  // some words too long for the trie
    };
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 3; ++round) {
            std::string list = randomList(random, shape.words, shape.letters, shape.maxLength);
            std::vector<DictionaryRecord> stages = dictionaryByStages(list);
            MinimalLayoutReport report;
            std::vector<DictionaryRecord> minimal = minimalOf(list, &report);
            EXPECT_LE(minimal.size(), stages.size());
            EXPECT_LE(report.records, report.wholeListRecords);

            EXPECT_TRUE(checkDictionaryShape(minimal, ShapeRules{true}).empty());
            DictionaryInfo info = describeDictionary(minimal, 0);
            EXPECT_TRUE(info.problems.empty()) << info.problems.front();
            EXPECT_EQ(info.tailPositions == 0, report.sharedTails == 0);

            std::vector<std::string> words = wordsOf(minimal);
            std::vector<std::string> expected = gameWordsOfList(splitWordList(list).words);
            EXPECT_EQ(words.size(), expected.size()) << "each game word once";
            EXPECT_EQ(info.words, words.size());
            std::size_t longest = 0;
            for (const std::string& word : words) longest = std::max(longest, word.size());
            EXPECT_EQ(info.longestWord, longest);
            EXPECT_TRUE(compareGameWords(expected, words).same());
        }
    }
}

TEST(MinimalLayout, ChainsListsThatHoldEachOther) {
    // {a}, {a, y} and {a, u, y}: one run of three records holds all three.
    const std::string list = "kota\nkoty\nkotu\npsa\npsy\nlasa\n";
    MinimalLayoutReport report;
    std::vector<DictionaryRecord> minimal = minimalOf(list, &report);
    EXPECT_EQ(report.sharedTails, 2u);
    EXPECT_EQ(report.wholeListRecords - report.records, 3u);
    EXPECT_EQ(describeDictionary(minimal, 0).tailPositions, 2u);
    EXPECT_TRUE(compareGameWords(gameWordsOfList(splitWordList(list).words), wordsOf(minimal)).same());
}

TEST(MinimalLayout, MovesAPlacedTailWhenThatLetsAnotherListShare) {
    // {a, b} comes first and would take {a, b, c}, the smallest list holding
    // it; {a, c} fits nowhere else, so {a, b} moves on to {a, b, d, e}.
    const std::string list = "aa\nab\nba\nbc\nxa\nxb\nxc\nya\nyb\nyd\nye\n";
    MinimalLayoutReport report;
    std::vector<DictionaryRecord> minimal = minimalOf(list, &report);
    EXPECT_EQ(report.wholeListRecords, 18u);
    EXPECT_EQ(report.sharedTails, 2u);
    EXPECT_EQ(report.records, 14u);
    EXPECT_TRUE(describeDictionary(minimal, 0).problems.empty());
    EXPECT_TRUE(compareGameWords(gameWordsOfList(splitWordList(list).words), wordsOf(minimal)).same());
}

TEST(MinimalLayout, RefusesWhatDoesNotFitItsPositions) {
    // Lists {a}, {b, d} and {c}, no tails: 7 records. Below 6 the three
    // lists alone pass the limit; at 6 their four distinct members do,
    // before any tail is chosen.
    const NodeStore trie = trieOf("abc\nadc\n");
    struct Case {
        std::size_t limit;
        MinimalLayoutResult result;
        std::size_t records;
        bool exact;
    };
    for (const Case& expected : {Case{2, MinimalLayoutResult::tooLarge, 4, false}, Case{5, MinimalLayoutResult::tooLarge, 6, false},
                                 Case{6, MinimalLayoutResult::tooLarge, 7, false}, Case{7, MinimalLayoutResult::done, 7, true}}) {
        SCOPED_TRACE(expected.limit);
        std::vector<CompactNode> nodes;
        MinimalLayoutReport report;
        EXPECT_EQ(buildMinimalLayout(trie, nodes, report, expected.limit), expected.result);
        EXPECT_EQ(report.records, expected.records);
        EXPECT_EQ(report.recordsExact, expected.exact);
        EXPECT_EQ(nodes.size(), expected.result == MinimalLayoutResult::done ? 7u : 0u);
    }

    // {c, d} and {c, e}: five distinct members, 8 records at least, while
    // the lists need 9. At 6 the members refuse it before any tail is
    // chosen (the choice would stop at 7), at 8 the choice does.
    const NodeStore other = trieOf("ac\nad\nbc\nbe\n");
    for (const Case& expected : {Case{6, MinimalLayoutResult::tooLarge, 8, false}, Case{8, MinimalLayoutResult::tooLarge, 9, false},
                                 Case{9, MinimalLayoutResult::done, 9, true}}) {
        SCOPED_TRACE(expected.limit);
        std::vector<CompactNode> nodes;
        MinimalLayoutReport report;
        EXPECT_EQ(buildMinimalLayout(other, nodes, report, expected.limit), expected.result);
        EXPECT_EQ(report.records, expected.records);
        EXPECT_EQ(report.recordsExact, expected.exact);
    }

    std::vector<CompactNode> nodes;
    MinimalLayoutReport report;

    EXPECT_EQ(buildMinimalLayout(trieOf(""), nodes, report), MinimalLayoutResult::noWords);
}

}  // namespace

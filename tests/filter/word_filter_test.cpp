// Reading a list as stage 1 does, and cutting it by length and playability.
#include <gtest/gtest.h>

#include "filter/word_filter.h"
#include "filter/word_list.h"

namespace {

std::vector<std::string> asStrings(const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

TEST(SplitWordList, ReadsLinesAsStageOneDoes) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"ala\nkot\n", {"ala", "kot"}},
        {"ala\r\nkot\r\n", {"ala", "kot"}},
        {"ala\nkot", {"ala", "kot"}},         // the last line, without a line feed
        {"ala\nkot\r", {"ala", "kot"}},     // a CR at the very end, as a CR LF
        {"ala\r\nkot\r", {"ala", "kot"}},  // a CR LF list cut before its last LF
        {"kot\r\r", {"kot\r"}},
        {"ala\n\r", {"ala", ""}},
        {"\n\n", {"", ""}},
        {"a\rb\n", {"a\rb"}},         // a CR not before an LF is a letter
        {"ab\r\r\n", {"ab\r"}},       // only the CR right before the LF goes
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        WordListLines lines = splitWordList(c.text);
        EXPECT_EQ(asStrings(lines.words), c.words) << testing::PrintToString(c.text);
    }
}

TEST(AppendWordLine, StageOneReadsBackExactlyTheWords) {
    const std::vector<std::string> words = {"ala", "", "a\r", "\r", "x\ry", "ko\r\r", std::string("a\0", 2)};
    std::string list;
    for (const std::string& word : words) appendWordLine(list, word);
    WordListLines lines = splitWordList(list);
    EXPECT_EQ(asStrings(lines.words), words);
}

TEST(IsPlayableWord, NeedsALetterCodeForEveryLetterTheTrieStores) {
    struct Case {
        std::string word;
        bool playable;
    };
    const Case cases[] = {
        {"ala", true},
        {"\xBF\xF3\xB3w", true},  // żółw
        {"XYZ", true},
        {"Ala", false},
        {"va", false},
        {"ala-ma", false},
        {"a1", false},
        {"", false},  // the one letter NUL
        {std::string("ab\0C", 4), true},  // the trie stops at the NUL
        {std::string("\0ab", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlayableWord(c.word), c.playable) << testing::PrintToString(c.word);
}

TEST(FilterWordList, CutsByLengthAndCountsWhatWentWhere) {
    std::string list;
    for (int length = 1; length <= 16; ++length) list += std::string(length, 'a') + "\n";
    FilterReport report;
    std::string kept = filterWordList(list, WordFilter{7, false}, report);
    EXPECT_EQ(report.read, 16u);
    EXPECT_EQ(report.tooLong, 9u);
    EXPECT_EQ(report.kept, 7u);
    std::string expected;
    for (int length = 1; length <= 7; ++length) expected += std::string(length, 'a') + "\n";
    EXPECT_EQ(kept, expected);
}

TEST(FilterWordList, CountsUnplayableWordsAndSkipsThemOnRequest) {
    const std::string list = "ala\nAla\nkot\nvat\n\nOla\nEwa\nIza\nUla\nlongUnplayableWord\nma\n";
    FilterReport report;
    std::string all = filterWordList(list, WordFilter{15, false}, report);
    EXPECT_EQ(report.read, 11u);
    EXPECT_EQ(report.tooLong, 1u);
    EXPECT_EQ(report.unplayable, 7u);  // Ala vat "" Ola Ewa Iza Ula, not the long one
    EXPECT_EQ(report.unplayableExamples, (std::vector<std::string>{"Ala", "vat", "", "Ola", "Ewa"}));
    EXPECT_EQ(report.kept, 10u);
    EXPECT_EQ(all, "ala\nAla\nkot\nvat\n\nOla\nEwa\nIza\nUla\nma\n");

    std::string playable = filterWordList(list, WordFilter{15, true}, report);
    EXPECT_EQ(report.unplayable, 7u);
    EXPECT_EQ(report.kept, 3u);
    EXPECT_EQ(playable, "ala\nkot\nma\n");
}

TEST(FilterWordList, KeepsALastLineWithoutALineFeedAsStageOneDoes) {
    FilterReport report;
    EXPECT_EQ(filterWordList("ala\r\nkot", WordFilter{}, report), "ala\nkot\n");
    EXPECT_EQ(report.read, 2u);
    EXPECT_EQ(filterWordList("ala\nkotek", WordFilter{3, false}, report), "ala\n");
    EXPECT_EQ(report.tooLong, 1u);
}

}  // namespace

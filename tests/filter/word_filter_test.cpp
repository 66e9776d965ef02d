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
        {"ala\nkot\r", {"ala", "kot\r"}},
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

// The report alone (a list going to stage 1 as it stands) comes from one pass
// over the bytes: it must say what visiting every word says.
TEST(FilterWordList, ReportAloneSaysWhatVisitingEveryWordSays) {
    using namespace std::string_literals;
    const std::string lists[] = {
        ""s, "ala\n"s, "ala"s, "ala\nkot"s, "ala\r\nkot\r\n"s, "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\xBF\x9F\nXYZ\n"s,
        "ala\n\nkot\n"s, "\nala\n"s, "\r\nala\n"s, "ala\n\r\n"s, "ala\r\r\n"s, "ala\r"s, "ala\rkot\n"s, "Ala\n"s,
        "a\0b\n"s, "\0\n"s, "vat\n"s, std::string(20, 'a') + "\n"s, std::string(20, 'a') + "V\n"s, "ala\nkot\n\n"s,
        "a\r\0\n"s, "\0a\n"s, "ab\0V\n"s, "Ab\0\n"s, "\r"s, "\n"s, "Ala\nma\nKota\nvat\nEwa\nOla\nIza\n"s,
    };
    const WordFilter filters[] = {{noLengthCut, false}, {15, false}, {3, false}, {3, true}, {noLengthCut, true}};
    for (const std::string& list : lists) {
        for (const WordFilter& filter : filters) {
            FilterReport visited, alone;
            filterWordList(list, filter, visited, true);
            EXPECT_EQ(filterWordList(list, filter, alone, false), "");
            std::string shown = testing::PrintToString(list) + " cut at " + std::to_string(filter.maxLength) +
                                (filter.skipUnplayable ? ", skipping" : "");
            EXPECT_EQ(alone.read, visited.read) << shown;
            EXPECT_EQ(alone.tooLong, visited.tooLong) << shown;
            EXPECT_EQ(alone.unplayable, visited.unplayable) << shown;
            EXPECT_EQ(alone.kept, visited.kept) << shown;
            EXPECT_EQ(alone.unplayableExamples, visited.unplayableExamples) << shown;
        }
    }
}

}  // namespace

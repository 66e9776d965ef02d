// The words that fit a pattern or a rack, found by the pruned walk, against
// every word of the dictionary and of its list matched one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "check/dictionary_reader.h"
#include "check/list_check.h"
#include "check/word_search.h"
#include "filter/word_list.h"
#include "stage_runs.h"

namespace {

// Glob matching over letter codes, written the plain recursive way.
bool globMatches(std::string_view pattern, std::string_view codes) {
    if (pattern.empty()) return codes.empty();
    if (pattern[0] == '*') return globMatches(pattern.substr(1), codes) || (!codes.empty() && globMatches(pattern, codes.substr(1)));
    if (codes.empty()) return false;
    if (pattern[0] != '?' && gameWord(std::string(1, pattern[0]))[0] != codes[0]) return false;
    return globMatches(pattern.substr(1), codes.substr(1));
}

bool laidFrom(std::string_view rack, std::string_view codes) {
    std::map<char, int> tiles;
    int blanks = 0;
    for (char letter : rack) letter == '?' ? ++blanks : ++tiles[gameWord(std::string(1, letter))[0]];
    for (char code : codes) {
        if (code == 0) return false;
        if (tiles[code] > 0)
            --tiles[code];
        else if (blanks-- == 0)
            return false;
    }
    return true;
}

WordQuery queryOf(const char* pattern, const char* rack) {
    WordQuery query;
    std::string problem;
    if (pattern) query.pattern = parseWordPattern(pattern, problem);
    if (rack) query.rack = parseRack(rack, problem);
    EXPECT_EQ(problem, "");
    return query;
}

std::vector<std::string> fitting(const std::vector<DictionaryRecord>& records, const WordQuery& query) {
    std::vector<std::string> found;
    std::string problem;
    EXPECT_TRUE(forEachFittingWord(records, query, [&](std::string_view word) { found.emplace_back(word); return true; }, problem))
        << problem;
    return found;
}

// Every word of the file, in its order, kept when the plain matchers agree.
std::vector<std::string> expected(const std::vector<DictionaryRecord>& records, const char* pattern, const char* rack) {
    std::vector<std::string> all, kept;
    std::string problem;
    EXPECT_TRUE(listDictionaryWords(records, all, problem)) << problem;
    for (const std::string& word : all)
        if ((!pattern || globMatches(pattern, word)) && (!rack || laidFrom(rack, word))) kept.push_back(word);
    return kept;
}

TEST(FittingWords, AreTheWordsThatMatchOneByOneOnGeneratedLists) {
    const std::string letters = "abc\xB9kot";  // ą among them
    const std::string patternLetters = letters + "??**";
    std::mt19937 random(14);
    for (int list = 0; list < 6; ++list) {
        // Bytes without a code (K, -) give words with code 0, which ? and * match and a rack cannot lay.
        const std::string text = randomList(random, 400, letters + "K-", 7);
        std::vector<DictionaryRecord> records = dictionaryByStages(text);
        const std::vector<std::string> listWords = gameWordsOfList(splitWordList(text).words);
        for (int round = 0; round < 40; ++round) {
            std::string pattern = randomList(random, 1, patternLetters, 6);
            pattern.pop_back();
            std::string rack = randomList(random, 1, letters + "??", 7);
            rack.pop_back();
            const bool withPattern = round % 3 != 2, withRack = round % 3 != 0;
            const char* p = withPattern ? pattern.c_str() : nullptr;
            const char* r = withRack ? rack.c_str() : nullptr;
            std::vector<std::string> found = fitting(records, queryOf(p, r));
            EXPECT_EQ(found, expected(records, p, r))
                << "list " << list << ", pattern " << (p ? p : "none") << ", rack " << (r ? r : "none");
            // The same words as the list's own that fit, in whatever order; K and - share code 0,
            // and the three stages keep their two lists apart, so a word may come twice.
            std::vector<std::string> fromList;
            for (const std::string& word : listWords)
                if ((!p || globMatches(p, word)) && (!r || laidFrom(r, word))) fromList.push_back(word);
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            EXPECT_EQ(found, fromList) << "pattern " << (p ? p : "none") << ", rack " << (r ? r : "none");
        }
    }
}

TEST(FittingWords, FollowTheMeaningOfEachSign) {
    std::vector<DictionaryRecord> records = dictionaryByStages("a\nab\nabc\nabcab\nba\nbb\nkot\nkota\nAb\n");
    struct Case {
        const char* pattern;
        const char* rack;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"*", nullptr, {"a", "ab", "abc", "abcab", "ba", "bb", "kot", "kota", "?b"}},
        {"?", nullptr, {"a"}},
        {"??", nullptr, {"ab", "ba", "bb", "?b"}},
        {"a*", nullptr, {"a", "ab", "abc", "abcab"}},
        {"*b", nullptr, {"ab", "abcab", "bb", "?b"}},
        {"*a*b*", nullptr, {"ab", "abc", "abcab"}},
        {"a**b", nullptr, {"ab", "abcab"}},
        {"kot?", nullptr, {"kota"}},
        {"x*", nullptr, {}},
        {nullptr, "ab", {"a", "ab", "ba"}},           // each letter once: not bb
        {nullptr, "bb", {"bb"}},
        {nullptr, "?", {"a"}},                         // a blank lays any letter, not code 0
        {nullptr, "atok", {"a", "kot", "kota"}},
        {"*a", "?atok", {"a", "ba", "kota"}},          // both at once
        {"abcdefghijklmnopr", nullptr, {}},            // longer than any word
    };
    for (const Case& example : cases) {
        std::vector<std::string> found;
        for (const std::string& word : fitting(records, queryOf(example.pattern, example.rack))) found.push_back(wordOfGameWord(word));
        std::vector<std::string> words = example.words;
        std::sort(found.begin(), found.end());
        std::sort(words.begin(), words.end());
        EXPECT_EQ(found, words) << (example.pattern ? example.pattern : "") << " / " << (example.rack ? example.rack : "");
    }
}

TEST(FittingWords, StopWhenTheVisitSaysSo) {
    std::vector<DictionaryRecord> records = dictionaryByStages("a\nab\nabc\nb\n");
    std::vector<std::string> found;
    std::string problem;
    EXPECT_TRUE(forEachFittingWord(records, WordQuery{}, [&](std::string_view word) {
        found.emplace_back(word);
        return found.size() < 2;
    }, problem));
    EXPECT_EQ(found.size(), 2u);
}

TEST(FittingWords, AreNotHeldUpByACraftedFile) {
    // Twelve levels of eight records, each naming the next level: 8^12 paths, no word.
    std::vector<DictionaryRecord> records{DictionaryRecord{0, 37 + 38}};
    for (int level = 0; level < 12; ++level)
        for (int code = 1; code <= 8; ++code)
            records.push_back(record(code, code == 8, false, level < 11 ? static_cast<std::uint32_t>(1 + 8 * (level + 1)) : 0));
    records.push_back(DictionaryRecord{0, 0});
    records.push_back(DictionaryRecord{0, 0});
    std::string problem;
    EXPECT_FALSE(forEachFittingWord(records, queryOf("*", nullptr), [](std::string_view) { return true; }, problem, 1'000'000));
    EXPECT_EQ(problem, "more than 1000000 records on the way");
    // A loop back to the root is caught by the depth, as the game's 15 letters allow.
    records[1].childPosition = 1;
    EXPECT_FALSE(forEachFittingWord(records, queryOf("*", nullptr), [](std::string_view) { return true; }, problem));
    EXPECT_EQ(problem, "a path deeper than 15 letters at record 1 (or a loop)");
}

TEST(PatternAndRack, RefuseWhatIsNoLetterOfTheGame) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "the pattern is empty"},
        {"Kot", "the pattern holds 'K', which is not a letter of the game"},
        {"ab-c", "the pattern holds '-', which is not a letter of the game"},
    };
    for (const Case& example : cases) {
        std::string problem;
        EXPECT_FALSE(parseWordPattern(example.text, problem));
        EXPECT_EQ(problem, example.problem);
        EXPECT_FALSE(parseRack(example.text, problem));
        EXPECT_EQ(problem, std::string(example.problem).replace(4, 7, "rack"));
    }
    std::string problem;
    EXPECT_FALSE(parseRack("ab*", problem)) << "a rack has no runs";
    std::optional<Rack> rack = parseRack("\xBF\xBF?XYZ", problem);  // żż
    ASSERT_TRUE(rack);
    EXPECT_EQ(rack->letters[gameWord("\xBF")[0]], 2);
    EXPECT_EQ(rack->blanks, 1u);
    std::optional<WordPattern> pattern = parseWordPattern("a***?", problem);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->items, (std::vector<int>{1, WordPattern::anyRun, WordPattern::anyLetter}));
}

}  // namespace

// What slo info tells about a dictionary, for files the stages write and for
// crafted ones the game could not walk.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "check/dictionary_info.h"
#include "check/dictionary_reader.h"
#include "stage_runs.h"

namespace {

// Builds dictionaries as arrays of records, some through the stages and some by hand, and checks
// the counts and problems describeDictionary reports for them. A well-formed array starts with the
// sentinel, has its root run at record 1 and closes with two zero records; a record names the
// position where the list below it starts, or 0 for none. Some tests also walk or list the words
// of the same records, so that the counts and the walk are held against each other.
constexpr int a = 1, b = 3, c = 4, d = 6, x = 30, y = 31, Z = 37;

const DictionaryRecord sentinel = record(Z, true, false, 0);
const DictionaryRecord zero = record(0, false, false, 0);

// abc and adc as the stages lay them out.
std::vector<DictionaryRecord> abcAdc() {
    // Record 1 (a) names the run at 2, where b (2) and d (3) are siblings; both name 4, so the c
    // stored there once ends abc and adc alike. The crafted cases replace records by these
    // positions.
    return {sentinel, record(a, true, false, 2), record(b, false, false, 4), record(d, true, false, 4), record(c, true, true, 0), zero, zero};
}

bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const std::string& problem : problems)
        if (problem.find(part) != std::string::npos) return true;
    return false;
}

TEST(DescribeDictionary, TellsTheCountsOfTheWorkedExamples) {
    struct Case {
        const char* list;
        std::size_t records;
        std::uint64_t words;
        std::string rootLetters;
        std::size_t longest;
    };
    const Case cases[] = {
        {"abc\nadc\n", 7, 2, codes({a}), 3},
        {"a\n", 4, 1, codes({a}), 1},
        {"ab\nac\nb\n", 7, 3, codes({a, b}), 2},
        {"ab\ncb\n", 0, 2, codes({a, c}), 2},  // 6 or 7 records, by the order file
    };
    for (const Case& example : cases) {
        std::vector<DictionaryRecord> records = dictionaryByStages(example.list);
        DictionaryInfo info = describeDictionary(records, 0);
        // A 0 in the table leaves this check out, as the count is not fixed for that list. For ab,
        // ac, b it is the sentinel, a root run of 2, a run of 2 below a and 2 zero records: 7.
        if (example.records != 0) {
            EXPECT_EQ(info.records, example.records) << example.list;
        }
        // front() is evaluated only when the expectation fails, and then problems has at least one
        // entry.
        EXPECT_TRUE(info.problems.empty()) << example.list << info.problems.front();
        EXPECT_TRUE(info.walkable);
        EXPECT_EQ(info.words, example.words) << example.list;
        EXPECT_EQ(info.rootLetters, example.rootLetters) << example.list;
        EXPECT_EQ(info.longestWord, example.longest) << example.list;
        EXPECT_EQ(info.longestExample.size(), example.longest);
        EXPECT_EQ(info.tailPositions, 0u);
    }
    DictionaryInfo info = describeDictionary(abcAdc(), 0);
    EXPECT_EQ(info.longestExample, codes({a, b, c}));
}

TEST(DescribeDictionary, FindsWhatIsWrongWithCraftedFiles) {
    struct Case {
        const char* name;
        std::vector<DictionaryRecord> records;
        std::size_t trailingBytes;
        const char* problem;
        bool walkable;
    };
    auto changed = [](std::size_t position, DictionaryRecord replaced) {
        std::vector<DictionaryRecord> records = abcAdc();
        records[position] = replaced;
        return records;
    };
    std::vector<DictionaryRecord> cut = abcAdc();
    cut.pop_back();
    // The last column parts problems that stop a walk from those that do not. With c naming 2 a
    // walk would go 2, 4, 2 without end, and 9 lies past the last position, 6. A wrong sentinel, a
    // high byte 4 or 3 loose bytes leave the links usable, so walkable stays true.
    const Case cases[] = {
        {"a cycle", changed(4, record(c, true, true, 2)), 0, "a cycle through record", false},
        {"the root naming itself", changed(1, record(a, true, false, 1)), 0, "a cycle through record 1", false},
        {"a position outside the file", changed(1, record(a, true, false, 9)), 0, "names 9, outside the records", false},
        {"a missing last-sibling", changed(4, record(c, false, true, 0)), 0, "the last run has no last-sibling record", false},
        {"no sentinel", changed(0, zero), 0, "record 0 is not the sentinel", true},
        {"a byte 4 above 151", changed(4, DictionaryRecord{0, 200}), 0, "byte 4 above 151", true},
        {"cut after a record", cut, 0, "is not a zero record", false},
        {"cut inside a record", abcAdc(), 3, "incomplete record of 3 bytes", true},
        {"no records", {}, 0, "fewer than 3 records", false},
        {"no root list", {sentinel, zero, zero}, 0, "no root list", false},
    };
    for (const Case& example : cases) {
        DictionaryInfo info = describeDictionary(example.records, example.trailingBytes);
        EXPECT_TRUE(mentions(info.problems, example.problem)) << example.name << ": " << testing::PrintToString(info.problems);
        EXPECT_EQ(info.walkable, example.walkable) << example.name;
    }
}

// 15 levels of 37 records, each record naming the next level: 37^15 paths.
std::vector<DictionaryRecord> everyPath(bool wordEnds) {
    std::vector<DictionaryRecord> records{sentinel};
    for (int level = 0; level < 15; ++level)
        for (int code = 1; code <= 37; ++code) {
            // Level 0 fills records 1 to 37, level 1 starts at 38, and so on; the last level names
            // 0, which ends the path. The whole array has 1 + 15 * 37 + 2 = 558 records.
            std::uint32_t next = level < 14 ? static_cast<std::uint32_t>(1 + 37 * (level + 1)) : 0;
            records.push_back(record(code, code == 37, wordEnds, next));
        }
    records.push_back(zero);
    records.push_back(zero);
    return records;
}

TEST(DescribeDictionary, CountsAVastNumberOfPathsWithoutWalkingThem) {
    auto start = std::chrono::steady_clock::now();
    DictionaryInfo info = describeDictionary(everyPath(true), 0);
    EXPECT_TRUE(info.problems.empty()) << info.problems.front();
    // 37^15 is about 3.3 * 10^23, more than 64 bits hold, so both counts must stay at the limit
    // instead of wrapping round.
    EXPECT_EQ(info.words, wordCountLimit);
    EXPECT_EQ(info.visits, wordCountLimit);
    EXPECT_EQ(info.longestWord, 15u);
    EXPECT_EQ(info.rootLetters.size(), 37u);

    // The walk itself stops at its limits instead of running for ever.
    std::string problem;
    std::size_t seen = 0;
    EXPECT_FALSE(forEachDictionaryWord(everyPath(true), [&](std::string_view) { ++seen; }, problem, 1000));
    EXPECT_EQ(seen, 1000u);
    EXPECT_EQ(problem, "more than 1000 words");
    EXPECT_FALSE(forEachDictionaryWord(everyPath(true), [&](std::string_view) {}, problem, 100'000'000, 100'000));
    EXPECT_EQ(problem, "more than 100000 records on the way");
    // Paths that end in no word are walked once a run and depth, not once each.
    seen = 0;
    // One run of 37 records at each of 15 depths makes 555 records, far below the limit of 100000,
    // so this walk can finish.
    EXPECT_TRUE(forEachDictionaryWord(everyPath(false), [&](std::string_view) { ++seen; }, problem, 1000, 100'000));
    EXPECT_EQ(seen, 0u);
    // The failed walk before left its message in problem; a walk that succeeds must leave it
    // empty.
    EXPECT_EQ(problem, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// The game reads letters by code: members of one run with the same code are
// one letter, whatever their bytes, and their lists below are one list.
TEST(DescribeDictionary, CountsTheWordsOfLookAlikePathsOnce) {
    struct Case {
        const char* list;
        std::uint64_t paths, words;
        std::string rootLetters;
    };
    // A and B both have code 0, so the 3 paths of the first list spell 0b, 0b and 0c: 2 words. In
    // the third, A and B make one word, AB and BA another, CDE a third. The last list has no
    // look-alikes, so both counts agree.
    const Case cases[] = {
        {"Ab\nBb\nAc\n", 3, 2, codes({0})},
        {"kAt\nkBt\nkBa\nkot\n", 4, 3, codes({14})},
        {"AB\nBA\nA\nB\nCDE\n", 5, 3, codes({0})},
        {"abc\nadc\n", 2, 2, codes({a})},
    };
    for (const Case& example : cases) {
        std::vector<DictionaryRecord> records = dictionaryByStages(example.list);
        DictionaryInfo info = describeDictionary(records, 0);
        EXPECT_TRUE(info.problems.empty()) << example.list;
        EXPECT_TRUE(info.wordsCounted) << example.list;
        EXPECT_EQ(info.paths, example.paths) << example.list;
        EXPECT_EQ(info.words, example.words) << example.list;
        EXPECT_EQ(info.rootLetters, example.rootLetters) << example.list;
        std::vector<std::string> words;
        std::string problem;
        ASSERT_TRUE(listDictionaryWords(records, words, problem)) << problem;
        EXPECT_EQ(words.size(), example.words) << example.list;
        EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << example.list;
    }
}

// 15 levels of 20 runs; each run holds each of 10 codes twice, each member
// naming a run of the next level at random: the sets of runs a prefix leads
// to are new at nearly every prefix, so that telling the words of the paths
// apart would take about as long as walking them.
TEST(DescribeDictionary, LeavesLookAlikePathsUncountedWhenTellingThemApartWouldTakeLong) {
    // Ten codes allow about 1.1 * 10^15 different words, which 64 bits hold, but 20 members a run
    // make about 3.4 * 10^19 paths, which they do not. So the two counts cannot be mistaken for
    // each other below.
    constexpr std::uint32_t levels = 15, runs = 20, codesInRun = 10, runLength = 2 * codesInRun;
    std::mt19937 random(7);
    std::vector<DictionaryRecord> records{sentinel};
    // Runs lie level by level: run 3 of level 1 starts at 1 + (20 + 3) * 20 = 461. Run 0 of level
    // 0 is the root list at 1; no record names the other runs of that level, which must raise no
    // problem.
    auto runStart = [&](std::uint32_t level, std::uint32_t run) { return 1 + (level * runs + run) * runLength; };
    for (std::uint32_t level = 0; level < levels; ++level)
        for (std::uint32_t run = 0; run < runs; ++run)
            for (std::uint32_t member = 0; member < runLength; ++member) {
                std::uint32_t child = level + 1 < levels ? runStart(level + 1, random() % runs) : 0;
                records.push_back(record(static_cast<int>(1 + member / 2), member + 1 == runLength, true, child));
            }
    records.push_back(zero);
    records.push_back(zero);
    DictionaryInfo info = describeDictionary(records, 0);
    EXPECT_TRUE(info.problems.empty()) << info.problems.front();
    ASSERT_TRUE(info.walkable);
    // words then falls back to the number of paths, an upper bound, and wordsCounted tells the
    // caller so.
    EXPECT_FALSE(info.wordsCounted);
    EXPECT_EQ(info.words, info.paths);
    EXPECT_EQ(info.paths, wordCountLimit);
}

TEST(DescribeDictionary, CountsAPathOfMoreThanFifteenLettersAsAProblem) {
    std::vector<DictionaryRecord> records{sentinel};
    // Record 1 names 2, and so on up to record 16, which ends the only word and names 0.
    for (std::uint32_t level = 0; level < 16; ++level) records.push_back(record(a, true, level == 15, level < 15 ? level + 2 : 0));
    records.push_back(zero);
    records.push_back(zero);
    DictionaryInfo info = describeDictionary(records, 0);
    EXPECT_TRUE(mentions(info.problems, "a path of 16 letters")) << testing::PrintToString(info.problems);
    EXPECT_EQ(info.longestWord, 16u);
}

// xa, xb and ya, with the list of y as the tail of the list of x.
std::vector<DictionaryRecord> sharedTail() {
    // x names 3 and reads b, a; y names 4, in the middle of that run, and reads only a. b is
    // stored before a, so xb is listed before xa.
    return {sentinel, record(x, false, false, 3), record(y, true, false, 4), record(b, false, true, 0), record(a, true, true, 0), zero, zero};
}

TEST(ShapeCheck, ReportsTailPositionsUnlessAskedToAcceptThem) {
    std::vector<std::string> strict = checkDictionaryShape(sharedTail());
    ASSERT_EQ(strict.size(), 1u);
    EXPECT_EQ(strict[0], "record 2 names 4, not the start of a run");
    EXPECT_TRUE(checkDictionaryShape(sharedTail(), ShapeRules{true}).empty());
    EXPECT_TRUE(checkDictionaryShape(abcAdc()).empty());

    DictionaryInfo info = describeDictionary(sharedTail(), 0);
    EXPECT_TRUE(info.problems.empty());
    EXPECT_EQ(info.tailPositions, 1u);
    EXPECT_EQ(info.words, 3u);

    std::vector<std::string> words;
    std::string problem;
    ASSERT_TRUE(listDictionaryWords(sharedTail(), words, problem)) << problem;
    EXPECT_EQ(words, (std::vector<std::string>{codes({x, b}), codes({x, a}), codes({y, a})}));
}

}  // namespace

// Inputs the fuzz targets (or a reading of the code they check) found to
// crash, hang or corrupt, kept as fixtures in fixtures/ and replayed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/dictionary_reader.h"
#include "stages/window_paths.h"
#include "stages/dictionary_file.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

// A fixture's file name without its extension and dashes, as a test name.
std::string fixtureTestName(const char* fixture) {
    std::string name = fixture;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

std::vector<DictionaryRecord> recordsOf(const std::string& fixture) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    std::string path = sourcePath("tests/fuzz_findings/fixtures/" + fixture).string();
    EXPECT_TRUE(readDictionaryFile(path.c_str(), records, trailing, ConversionLog{})) << path;
    EXPECT_EQ(trailing, 0u);
    return records;
}

// Twelve levels of eight records, each record naming the next level's run:
// 8^12 paths in 495 bytes. Walking every path took hours.
struct WalkCase {
    const char* fixture;
    std::size_t wordLimit;
    bool walked;
    std::size_t words;
    const char* problem;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.fixture; }

class DictionaryWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(DictionaryWalk, EndsWithTheWordsOrTheLimit) {
    const WalkCase& c = GetParam();
    std::vector<DictionaryRecord> records = recordsOf(c.fixture);
    EXPECT_TRUE(checkDictionaryShape(records).empty());
    std::vector<std::string> words;
    std::string problem;
    EXPECT_EQ(listDictionaryWords(records, words, problem, c.wordLimit), c.walked);
    EXPECT_EQ(words.size(), c.words);
    EXPECT_EQ(problem, c.problem);
    for (const std::string& word : words) EXPECT_EQ(word, std::string(12, '\1'));
}

INSTANTIATE_TEST_SUITE_P(
    SharedRuns, DictionaryWalk,
    testing::Values(
        // No path ends in a word: nothing to list, and every run is walked once a depth.
        WalkCase{"barren-paths.slo", 100'000'000, true, 0, ""},
        // One word end at the bottom: 8^11 paths, all of one word, which
        // the game sees once; the runs of a level are walked together.
        WalkCase{"many-words.slo", 1000, true, 1, ""}),
    [](const testing::TestParamInfo<WalkCase>& info) { return fixtureTestName(info.param.fixture); });

// Word lists whose dictionary lacked words, each through the three stages.
class ListThroughTheStages : public testing::TestWithParam<const char*> {};

TEST_P(ListThroughTheStages, GivesADictionaryOfExactlyItsWords) {
    CapturedLogs logs;
    TemporaryFolder folder;
    const std::filesystem::path list = sourcePath(std::string("tests/fuzz_findings/fixtures/") + GetParam());
    setAllPaths(list, folder.file("slowa.nsk"), folder.file("slowa.sas"), folder.file("slownik.slo"));
    ASSERT_EQ(runStage1(logs), 0);
    ASSERT_EQ(runStage2(logs), 0);
    ASSERT_EQ(runStage3(logs), 0);

    Bytes bytes = readBytes(list);
    std::vector<std::string> words;
    std::string line;
    for (unsigned char byte : bytes) {
        if (byte != '\n') {
            line.push_back(static_cast<char>(byte));
            continue;
        }
        words.push_back(line);
        line.clear();
    }
    std::vector<std::string> held = dictionaryWordsOf(folder.file("slownik.slo"));
    held.erase(std::unique(held.begin(), held.end()), held.end());
    EXPECT_EQ(held, gameWordsOf(words));
}

INSTANTIATE_TEST_SUITE_P(
    FoundByFuzzing, ListThroughTheStages,
    // Siblings without a letter code (A, I, 1, 2 are all code 0) made the
    // lists {x, x} and {x, leaf} look equal, and "12" was lost.
    testing::Values("codeless-siblings.txt"),
    [](const testing::TestParamInfo<const char*>& info) { return fixtureTestName(info.param); });

}  // namespace

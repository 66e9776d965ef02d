// Inputs the fuzz targets (or a reading of the code they check) found to
// crash, hang or corrupt, kept as fixtures in fixtures/ and replayed here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/dictionary_reader.h"
#include "stages/dictionary_file.h"
#include "test_support.h"

namespace {

std::vector<DictionaryRecord> recordsOf(const std::string& fixture) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    std::string path = sourcePath("tests/fuzz_findings/fixtures/" + fixture).string();
    EXPECT_TRUE(readDictionaryFile(path.c_str(), records, trailing)) << path;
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
        // One word end at the bottom: 8^11 words, the limit stops the walk.
        WalkCase{"many-words.slo", 1000, false, 1000, "more than 1000 words"}));

}  // namespace

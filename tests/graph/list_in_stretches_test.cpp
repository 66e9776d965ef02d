// A list held in memory is split in stretches side by side, on as many
// threads: the same table, counts and log as one pass over it. The threads
// preset runs these under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "filter/word_filter.h"
#include "graph/trie_builder.h"
#include "graph/word_list_splitter.h"
#include "graph/word_table.h"
#include "stages/window_paths.h"
#include "stage1_support.h"
#include "test_support.h"

namespace {

// What the report and the store's size are taken from, counted by
// stretches side by side as by one pass over the list: the bounds (a
// stretch's first word shares its prefix with the last word of the stretch
// before), the lines, the unplayable words and the first examples of them,
// and the progress lines held for after the report.
struct ReportCounts {
    std::uint64_t byteBound, prefixBound, lines, unplayable;
    std::vector<std::string> examples;
    std::string held;
    std::vector<std::string> slots;
    bool operator==(const ReportCounts&) const = default;
};

ReportCounts reportCounts(const std::string& list, unsigned stretches, std::size_t block = std::string::npos) {
    WordTable words;
    CapturedLogs logs;
    WordListSplitter splitter(logs);
    splitter.reportOnList(unplayableExampleCount);
    EXPECT_TRUE(splitter.start(words));
    for (std::size_t at = 0; at < list.size(); at += block)
        EXPECT_TRUE(splitter.feedInStretches(list.data() + at, std::min(block, list.size() - at), stretches));
    EXPECT_TRUE(splitter.finish());
    EXPECT_EQ(logs.messages(), "");
    return {splitter.byteBound(), splitter.prefixBound(), splitter.lines(), splitter.unplayable(),
            splitter.unplayableExamples(), splitter.takeHeldProgress(), tableSlots(words)};
}

struct StretchCase {
    const char* name;
    std::string list;
};

const StretchCase stretchCases[] = {
    {"shared prefixes across every cut", "abc\nabd\nab\nabcd\nabce\nb\nba\nbab\nbabc\nc\n"},
    {"duplicates", "kot\nkot\nkot\nala\nala\nkot\n"},
    {"unsorted", "zebra\nala\nzeta\nal\nb\nzz\naa\nbb\nzebu\n"},
    {"CR LF", "ab\r\nac\r\nb\r\nba\r\nab\r\n"},
    {"one-letter words", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\na\n"},
    {"long words left out", "ab\nabcdefghijklmnopq\nabcdefghijklmnop\nabcdefghijklmno\nabc\nbcdefghijklmnopqrstu\nb\n"},
    {"long lines only", "abcdefghijklmnopq\nabcdefghijklmnopqr\n"},
    {"empty lines", "\n\nab\n\n\nb\n"},
    {"unplayable words past the examples kept", "Aa\nv1\nBb\nq\nCc\nxQ\nDd\nab\nEe\nFf\nGg\n"},
    {"a last line without a line feed", "ab\nabc\nb\nbab"},
    {"a last line ending with a CR", "ab\nabc\nb\nbab\r"},
    {"a NUL inside a line", std::string("ab\0cd\nab\nabc\0\n", 14)},
    {"no line feed at all", "abc"},
};

TEST(WordListSplitter, StretchesSideBySideCountAsOnePass) {
    ASSERT_TRUE(allocateWorkBuffers());
    std::mt19937 random(31);
    std::vector<StretchCase> lists(std::begin(stretchCases), std::end(stretchCases));
    // Long enough for the progress lines of words 100,000 and 200,000.
    std::string generated;
    for (int line = 0; line < 250'000; ++line) {
        std::uint32_t length = random() % 19;
        for (std::uint32_t k = 0; k < length; ++k) generated += "abcv\xB9Q"[random() % 6];
        generated += random() % 4 == 0 ? "\r\n" : "\n";
    }
    lists.push_back({"generated", generated});
    for (const StretchCase& test : lists) {
        const ReportCounts expected = reportCounts(test.list, 1);
        for (unsigned stretches : {2u, 3u, 4u, 7u, 16u})
            EXPECT_TRUE(reportCounts(test.list, stretches) == expected) << test.name << ", " << stretches << " stretches";
        // Fed in blocks, as a list read from its file: lines cut by a block's end.
        // Each block with a whole line starts a thread: small blocks for the small lists only.
        for (std::size_t block : {test.list.size() < 1000 ? std::size_t{5} : std::size_t{100'003}, std::size_t{1} << 20})
            EXPECT_TRUE(reportCounts(test.list, 2, block) == expected) << test.name << ", blocks of " << block;
    }
}

// A log without its timings, which a slow build may make whole seconds.
std::string untimed(const std::string& log) {
    std::string text;
    for (std::size_t at = 0; at < log.size(); ++at) {
        const std::size_t end = log.find_first_not_of("0123456789", at);
        if (end != at && end != std::string::npos && log.compare(end, 7, " sekund") == 0) {
            text += 'N';
            at = end - 1;
        } else {
            text += log[at];
        }
    }
    return text;
}

// Long enough to be split in stretches when it is held in memory; read
// from its file, it is split block after block.
TEST(WordListSplitter, AListInMemoryBuildsTheTrieAndLogOfItsFile) {
    ASSERT_TRUE(allocateWorkBuffers());
    std::mt19937 random(57);
    std::string list;
    while (list.size() < (std::size_t{5} << 20)) {
        std::uint32_t length = random() % 19;
        for (std::uint32_t k = 0; k < length; ++k) list += "abcdkmnoprs\xB9\xBF"[random() % 13];
        list += random() % 8 == 0 ? "\r\n" : "\n";
    }
    TemporaryFolder folder;
    const std::string path = folder.file("list.txt").string();
    writeText(folder.file("list.txt"), list);

    CapturedLogs logs;
    WordTable fromFile;
    NodeStore fileStore;
    ASSERT_EQ(buildTrie(path.c_str(), fromFile, fileStore, logs), 0);
    const std::string fileLog = logs.messages();
    logs.clear();
    WordTable inMemory;
    NodeStore memoryStore;
    ASSERT_EQ(buildTrieFromList(std::string(list), inMemory, memoryStore, logs), 0);
    EXPECT_EQ(untimed(logs.messages()), untimed(fileLog));
    EXPECT_EQ(tableSlots(inMemory), tableSlots(fromFile));
    EXPECT_EQ(inMemory.skippedLongWords, fromFile.skippedLongWords);
    EXPECT_EQ(storedNodes(memoryStore), storedNodes(fileStore));
}

}  // namespace

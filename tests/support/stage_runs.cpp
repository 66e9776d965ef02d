/*
 * Runs word lists through the stages in a temporary folder and returns the resulting records or
 * trie, and builds expected records and random input by hand. The runs find their files through
 * the window's shared path buffers, which each run sets anew, so the results are read into memory
 * before the folder disappears.
 */
#include "stage_runs.h"

#include <gtest/gtest.h>

#include "graph/trie_builder.h"
#include "stages/stages.h"
#include "test_support.h"
#include "stages/window_paths.h"

// A failed stage is recorded but does not stop the later ones, so the first failure reported is
// the one to look at.
std::vector<DictionaryRecord> dictionaryByStages(const std::string& listText) {
    CapturedLogs logs;
    TemporaryFolder folder;
    setAllPaths(folder.file("slowa.txt"), folder.file("slowa.nsk"), folder.file("slowa.sas"), folder.file("slownik.slo"));
    writeText(folder.file("slowa.txt"), listText);
    std::vector<DictionaryRecord> records;
    EXPECT_EQ(runStage1(logs), 0);
    EXPECT_EQ(runStage2(logs), 0);
    EXPECT_EQ(runStage3(logs), 0) << logs.messages();
    std::size_t trailing = 0;
    EXPECT_TRUE(readDictionaryFile(folder.file("slownik.slo").string().c_str(), records, trailing, logs));
    return records;
}

NodeStore trieOf(const std::string& listText) {
    CapturedLogs logs;
    TemporaryFolder folder;
    setAllPaths(folder.file("slowa.txt"), folder.file("slowa.nsk"), folder.file("slowa.sas"), folder.file("slownik.slo"));
    writeText(folder.file("slowa.txt"), listText);
    WordTable words;
    NodeStore store;
    EXPECT_EQ(buildTrie(pathText, words, store, logs), 0);
    return store;
}

DictionaryRecord record(int code, bool last, bool wordEnd, std::uint32_t child) {
    // Code 5 on a last node that ends a word gives 5 + 38 + 76 = 119. Codes from 0 to 37 keep the
    // four flag combinations apart.
    return DictionaryRecord{child, static_cast<unsigned char>(code + 38 * (last ? 1 : 0) + 76 * (wordEnd ? 1 : 0))};
}

std::vector<DictionaryRecord> recordsOf(const std::vector<CompactNode>& nodes) {
    std::vector<DictionaryRecord> records;
    for (const CompactNode& node : nodes) {
        // Packing and unpacking gives the records the same form as those read from a file.
        unsigned char bytes[dictionaryRecordSize];
        packDictionaryRecord(node, bytes);
        records.push_back(unpackDictionaryRecord(bytes));
    }
    return records;
}

std::string randomList(std::mt19937& random, std::size_t count, const std::string& letters, std::size_t maxLength) {
    // Both bounds are inclusive, hence the size less one; letters must not be empty and maxLength
    // must be at least 1.
    std::uniform_int_distribution<std::size_t> length(1, maxLength), letter(0, letters.size() - 1);
    std::string list;
    for (std::size_t word = 0; word < count; ++word) {
        std::size_t size = length(random);
        for (std::size_t at = 0; at < size; ++at) list.push_back(letters[letter(random)]);
        list.push_back('\n');
    }
    return list;
}

std::string codes(std::initializer_list<int> all) {
    std::string text;
    for (int code : all) text.push_back(static_cast<char>(code));
    return text;
}

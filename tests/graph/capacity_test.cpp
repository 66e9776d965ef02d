// Lists and graph files beyond the store's first sizes: 5,000,000 nodes and
// 2,500,000 words. Each test generates its input, kept as small as the
// limit it crosses allows.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "graph/graph_check.h"
#include "graph/node_store.h"
#include "graph/trie_builder.h"
#include "graph/word_table.h"
#include "stages/window_paths.h"
#include "stage1_support.h"
#include "stages/graph_file.h"
#include "stages/signed_big_endian32.h"
#include "test_support.h"

namespace {

// Word i as `digits` letters a to z, most significant first, so that words
// in index order are sorted.
std::string baseWord(std::uint32_t index, int digits) {
    std::string word(static_cast<std::size_t>(digits), 'a');
    for (int k = digits - 1; k >= 0; --k, index /= 26) word[static_cast<std::size_t>(k)] = static_cast<char>('a' + index % 26);
    return word;
}

// The trie nodes of the first `count` words of baseWord: one per distinct prefix.
std::uint64_t prefixCount(std::uint64_t count, int digits) {
    std::uint64_t nodes = 0;
    std::uint64_t span = 1;
    for (int length = digits; length >= 1; --length, span *= 26) nodes += (count + span - 1) / span;
    return nodes;
}

std::string progressOf(const std::vector<std::string>& words, std::size_t lineLength) {
    std::string progress;
    for (std::size_t index = 0; index < words.size(); index += 100'000) {
        // None of these words straddles a chunk boundary, so each shows once.
        EXPECT_LE(index * lineLength % 1024 + lineLength, 1024u) << index;
        progress += std::to_string(index) + ")" + words[index] + "\n";
    }
    return progress;
}

// After writing: the file holds every node, loads back into a store that
// walks as a stage-1 graph, and the loaded trie still holds the words.
void expectGraphReadsBack(const TemporaryFolder& folder, std::uint32_t nodes, const std::vector<std::string>& samples) {
    EXPECT_EQ(std::filesystem::file_size(folder.file("slowa.nsk")), std::uint64_t{nodes} * 10);
    NodeStore store;
    CapturedLogs logs;
    ASSERT_EQ(readGraphFile(pathGraph, store, logs), 0);
    EXPECT_EQ(logs.messages(), "***Wczytuje z pliku Dawgowego \nIlosc wezlow " + std::to_string(nodes) + "\n");
    EXPECT_EQ(store.nodeCount, nodes);
    EXPECT_TRUE(isStage1Graph(store));
    for (const std::string& word : samples) {
        std::uint32_t matched = 0;
        std::uint32_t node = findPrefix(store, word.c_str(), matched);
        EXPECT_EQ(matched, word.size()) << word;
        EXPECT_EQ(store[node].isWordEnd, 1) << word;
    }
}

TEST(Capacity, AListOfMoreThan2500000Words) {
    constexpr std::uint32_t count = 2'600'000;
    std::vector<std::string> words;
    words.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) words.push_back(baseWord(index, 5));
    std::string text = listText(words);
    auto nodes = static_cast<std::uint32_t>(prefixCount(count, 5) + 1);

    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, text);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, stage1Log(progressOf(words, 6), static_cast<int>(text.size() / 1024 + 1), words.back(), count, nodes));
    EXPECT_EQ(run.words.wordCount, count);
    EXPECT_EQ(std::string(run.words[2'500'000].bytes), words[2'500'000]);
    expectGraphReadsBack(folder, nodes, {words[0], words[2'499'999], words[2'500'000], words.back()});
}

TEST(Capacity, AListOfMoreThan5000000Nodes) {
    // 15 bytes a word, 11 of them its own.
    constexpr std::uint32_t count = 440'000;
    std::vector<std::string> words;
    words.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) words.push_back(baseWord(index, 4) + "bcdefghijkl");
    std::string text = listText(words);
    auto nodes = static_cast<std::uint32_t>(prefixCount(count, 4) + 11 * count + 1);
    ASSERT_GT(nodes, 5'000'000u);

    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, text);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, stage1Log(progressOf(words, 16), static_cast<int>(text.size() / 1024 + 1), words.back(), count, nodes));
    EXPECT_EQ(run.trie.nodeCount, nodes);
    expectGraphReadsBack(folder, nodes, {words[0], words[count / 2], words.back()});
}

// One chain: node k is the only child of node k - 1, all letters 'a'.
Bytes chainGraph(std::uint32_t records) {
    Bytes file(std::size_t{records} * 10);
    for (std::uint32_t k = 0; k < records; ++k) {
        unsigned char* record = file.data() + std::size_t{k} * 10;
        encodeSignedBigEndian32(0, record);
        encodeSignedBigEndian32(k == 0 || k + 1 == records ? 0 : k + 1, record + 4);
        record[8] = k + 1 == records ? 'T' : 'N';
        record[9] = k == 0 ? 'Z' : 'a';
    }
    return file;
}

void expectChainLoaded(const NodeStore& store, std::uint32_t records, const std::string& log) {
    EXPECT_EQ(log, "***Wczytuje z pliku Dawgowego \nIlosc wezlow " + std::to_string(records) + "\n");
    ASSERT_EQ(store.nodeCount, records);
    std::uint32_t wrong = 0;
    for (std::uint32_t k = 1; k < records; ++k) {
        const GraphNode& node = store[k];
        wrong += node.letter != 'a' || node.nextSibling != 0 || node.firstChild != (k + 1 == records ? 0 : k + 1) ||
                 node.isWordEnd != (k + 1 == records);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(store.height.empty());
}

constexpr std::uint32_t overCapacity = 5'000'123;

TEST(Capacity, AGraphFileOfMoreThan5000000RecordsLoads) {
    TemporaryFolder folder;
    writeBytes(folder.file("g.nsk"), chainGraph(overCapacity));
    ASSERT_TRUE(allocateWorkBuffers());
    CapturedLogs logs;
    ASSERT_TRUE(setPath(pathGraph, folder.file("g.nsk").string(), logs));
    NodeStore store;
    ASSERT_EQ(readGraphFile(pathGraph, store, logs), 0);
    expectChainLoaded(store, overCapacity, logs.messages());
}

#ifndef _WIN32
// From a pipe the length is not known ahead: the store grows as records arrive.
TEST(Capacity, AGraphOfUnknownLengthGrowsTheStoreWhileLoading) {
    TemporaryFolder folder;
    Bytes file = chainGraph(overCapacity);
    ASSERT_TRUE(allocateWorkBuffers());
    CapturedLogs logs;
    ASSERT_TRUE(setPath(pathGraph, folder.file("g.nsk").string(), logs));
    std::thread writer = feedPipe(folder.file("g.nsk"), file, 65'537);
    NodeStore store;
    EXPECT_EQ(readGraphFile(pathGraph, store, logs), 0);
    writer.join();
    expectChainLoaded(store, overCapacity, logs.messages());
}
#endif

}  // namespace

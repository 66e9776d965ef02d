/*
 * Drives a node store through init, use and a second init, and expects the second init to bring
 * back the initial nodes and node count. The store tests dirty nodes through one helper, so a
 * field that init misses shows up as a leftover. The path tests work on buffers shared by the
 * whole program, which allocateWorkBuffers has to set up before setPath writes to them. The last
 * test runs stage 1 on such paths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/node_store.h"
#include "graph/word_table.h"
#include "stages/window_paths.h"
#include "stage1_support.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

// A conversion's store and table before its first step has filled them.
TEST(NodeStore, NothingIsInUseBeforeTheFirstStage) {
    NodeStore store;
    WordTable words;
    EXPECT_EQ(store.nodeCount, 0u);
    EXPECT_EQ(words.wordCount, 0u);
}

// What a finished stage 3 leaves in a node: dead, placed, keyed.
void markAsAStageWould(NodeStore& store, std::uint32_t node, std::uint32_t seed) {
    GraphNode& record = store[node];
    record.letter = 'X';
    record.isWordEnd = 1;
    record.nextSibling = seed + 1;
    record.firstChild = seed + 2;
    // These arrays may be shorter than the store, so they are grown before node indexes them.
    for (auto* field : {&store.subtreeKey, &store.compactIndex})
        if (field->size() < store.size()) field->resize(store.size(), 0);
    if (store.height.size() < store.size()) store.height.resize(store.size(), -1);
    if (store.isLive.size() < store.size()) store.isLive.resize(store.size(), 0);
    store.subtreeKey[node] = seed * 7;
    store.compactIndex[node] = seed + 3;
    store.isLive[node] = 1;
    store.height[node] = 9;
}

TEST(NodeStore, InitResetsEveryNodeWhateverAStageLeft) {
    NodeStore store;
    ASSERT_TRUE(initNodeStore(store));
    ASSERT_GE(store.size(), 5'000'000u);
    // Seeding each node with its own index makes leftovers differ: node 10 gets sibling 11, child
    // 12, index 13 and key 70.
    for (std::uint32_t k = 0; k < store.size(); ++k) markAsAStageWould(store, k, k);
    store.nodeCount = 4'321'000;

    ASSERT_TRUE(initNodeStore(store));
    // The count restarts at 1, not 0, because node 0 is counted though it holds no letter of a
    // word.
    EXPECT_EQ(store.nodeCount, 1u);
    expectInitialNode(store, 4'999'999);
    expectInitialNode(store, 0);
    EXPECT_EQ(nodesNotInitialFrom(store, 0), 0u);
}

TEST(NodeStore, InitAlsoResetsTheSlotsAStoreGrewBy) {
    NodeStore store;
    ASSERT_TRUE(initNodeStore(store));
    ASSERT_TRUE(reserveNodes(store, 5'200'000));
    ASSERT_GE(store.size(), 5'200'000u);
    expectInitialNode(store, 5'199'999);  // grown slots start initial too
    // One node past the first 5,000,000 and one within them: an init that stopped at the starting
    // size would leave the 'X' in node 5,199,999.
    markAsAStageWould(store, 5'199'999, 3);
    markAsAStageWould(store, 4'999'999, 4);

    ASSERT_TRUE(initNodeStore(store));
    EXPECT_EQ(store.nodeCount, 1u);
    expectInitialNode(store, 4'999'999);
    expectInitialNode(store, 5'199'999);
}

TEST(PathBuffers, APathOf254BytesFitsWithItsNul) {
    ASSERT_TRUE(allocateWorkBuffers());
    std::string path = "/" + std::string(253, 'p');
    CapturedLogs logs;
    // Filled with 'x' so that the NUL expected at index 254 has to come from setPath, not from
    // earlier zeros.
    std::memset(pathGraph, 'x', pathBufferSize);
    ASSERT_TRUE(setPath(pathGraph, path, logs));
    EXPECT_EQ(std::string(pathGraph), path);
    EXPECT_EQ(pathGraph[254], '\0');
    EXPECT_EQ(logs.messages(), "");
}

TEST(PathBuffers, ALongerPathIsRefusedNeverCut) {
    ASSERT_TRUE(allocateWorkBuffers());
    // A short path goes in first, to show that a refused one leaves the buffer as it was.
    ASSERT_TRUE(setPath(pathText, "slowa-win.txt", ConversionLog{}));
    for (std::size_t length : {255u, 256u, 1000u}) {
        CapturedLogs logs;
        EXPECT_FALSE(setPath(pathText, std::string(length, 'q'), logs)) << length;
        EXPECT_EQ(logs.messages(), "ZA DLUGA SCIEZKA\n") << length;
        EXPECT_EQ(std::string(pathText), "slowa-win.txt") << length;
    }
}

// Both files of a stage-1 run named by paths of the longest length allowed:
// the run finds the list and writes the graph under the full name.
TEST(PathBuffers, Stage1UsesPathsOfExactly254Bytes) {
    TemporaryFolder folder;
    std::string base = folder.path().string() + "/";
    // With a base of 30 bytes this adds 220 letters and the 4 of the ending, 254 in all. The base
    // must not exceed 250 bytes, or the unsigned subtraction wraps round.
    std::string list = base + std::string(254 - base.size() - 4, 'w') + ".txt";
    std::string graph = base + std::string(254 - base.size() - 4, 'g') + ".nsk";
    ASSERT_EQ(list.size(), 254u);
    ASSERT_EQ(graph.size(), 254u);
    writeText(list, "kot\n");

    ASSERT_TRUE(allocateWorkBuffers());
    CapturedLogs logs;
    // runStage1 is handed just the log, so both paths reach it through these buffers.
    ASSERT_TRUE(setPath(pathText, list, logs));
    ASSERT_TRUE(setPath(pathGraph, graph, logs));
    EXPECT_EQ(runStage1(logs), 0);
    EXPECT_EQ(logs.messages(), stage1Log("0)kot\n", 1, "kot", 1, 4));
    EXPECT_EQ(readBytes(graph).size(), 40u);
}

}  // namespace

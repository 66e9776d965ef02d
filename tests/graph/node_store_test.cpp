#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/node_store.h"
#include "graph/word_table.h"
#include "graph/work_buffers.h"
#include "stage1_support.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

// Each test runs in a process of its own, so this one sees the state of a
// program that has not run a stage yet.
TEST(NodeStore, NothingIsInUseBeforeTheFirstStage) {
    EXPECT_EQ(nodeCount, 0u);
    EXPECT_EQ(wordCount, 0u);
    EXPECT_EQ(openWordLength, 0u);
}

// What a finished stage 3 leaves in a node: dead, placed, keyed.
void markAsAStageWould(GraphNode& node, std::uint32_t seed) {
    node.letter = 'X';
    node.isWordEnd = 1;
    node.nextSibling = seed + 1;
    node.firstChild = seed + 2;
    node.subtreeKey = seed * 7;
    node.nodeKey = seed * 11;
    node.compactIndex = seed + 3;
    node.isLive = 1;
    node.childLetterSum = seed + 5;
    node.height = 9;
}

TEST(NodeStore, InitResetsEveryNodeWhateverAStageLeft) {
    ASSERT_TRUE(initNodeStore());
    ASSERT_GE(NodeStore.size(), 5'000'000u);
    for (std::uint32_t k = 0; k < NodeStore.size(); ++k) markAsAStageWould(NodeStore[k], k);
    nodeCount = 4'321'000;

    ASSERT_TRUE(initNodeStore());
    EXPECT_EQ(nodeCount, 1u);
    expectInitialNode(4'999'999);
    expectInitialNode(0);
    EXPECT_EQ(nodesNotInitialFrom(0), 0u);
}

TEST(NodeStore, InitAlsoResetsTheSlotsAStoreGrewBy) {
    ASSERT_TRUE(initNodeStore());
    ASSERT_TRUE(reserveNodes(5'200'000));
    ASSERT_GE(NodeStore.size(), 5'200'000u);
    expectInitialNode(5'199'999);  // grown slots start initial too
    markAsAStageWould(NodeStore[5'199'999], 3);
    markAsAStageWould(NodeStore[4'999'999], 4);

    ASSERT_TRUE(initNodeStore());
    EXPECT_EQ(nodeCount, 1u);
    expectInitialNode(4'999'999);
    expectInitialNode(5'199'999);
}

TEST(PathBuffers, APathOf254BytesFitsWithItsNul) {
    ASSERT_TRUE(allocateWorkBuffers());
    std::string path = "/" + std::string(253, 'p');
    CapturedLogs logs;
    std::memset(pathGraph, 'x', pathBufferSize);
    ASSERT_TRUE(setPath(pathGraph, path));
    EXPECT_EQ(std::string(pathGraph), path);
    EXPECT_EQ(pathGraph[254], '\0');
    EXPECT_EQ(logs.messages(), "");
}

TEST(PathBuffers, ALongerPathIsRefusedNeverCut) {
    ASSERT_TRUE(allocateWorkBuffers());
    ASSERT_TRUE(setPath(pathText, "slowa-win.txt"));
    for (std::size_t length : {255u, 256u, 1000u}) {
        CapturedLogs logs;
        EXPECT_FALSE(setPath(pathText, std::string(length, 'q'))) << length;
        EXPECT_EQ(logs.messages(), "ZA DLUGA SCIEZKA\n") << length;
        EXPECT_EQ(std::string(pathText), "slowa-win.txt") << length;
    }
}

// Both files of a stage-1 run named by paths of the longest length allowed:
// the run finds the list and writes the graph under the full name.
TEST(PathBuffers, Stage1UsesPathsOfExactly254Bytes) {
    TemporaryFolder folder;
    std::string base = folder.path().string() + "/";
    std::string list = base + std::string(254 - base.size() - 4, 'w') + ".txt";
    std::string graph = base + std::string(254 - base.size() - 4, 'g') + ".nsk";
    ASSERT_EQ(list.size(), 254u);
    ASSERT_EQ(graph.size(), 254u);
    writeText(list, "kot\n");

    ASSERT_TRUE(allocateWorkBuffers());
    ASSERT_TRUE(setPath(pathText, list));
    ASSERT_TRUE(setPath(pathGraph, graph));
    CapturedLogs logs;
    EXPECT_EQ(runStage1(), 0);
    EXPECT_EQ(logs.messages(), stage1Log("0)kot\n", 1, "kot", 1, 4));
    EXPECT_EQ(readBytes(graph).size(), 40u);
}

}  // namespace

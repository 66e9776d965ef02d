// The dictionary format holds positions below 2,000,000: a larger layout is
// refused before anything is placed or written.
#include <gtest/gtest.h>

#include "conversion_files.h"
#include "graph/node_store.h"
#include "minimize/compact_graph.h"
#include "minimize/merge.h"
#include "random_words.h"
#include "stages/stages.h"

TEST(Capacity, TheLastLayoutThatFitsUsesPosition1999999) {
    EXPECT_TRUE(compactGraphFits(1'999'998));  // positions 0 to 1,999,999
    EXPECT_FALSE(compactGraphFits(1'999'999));
    EXPECT_FALSE(compactGraphFits(0xFFFFFFFFu));
}

TEST(Capacity, TooManyLiveNodesAreRefused) {
    // Random words of 15 letters keep about ten live nodes each.
    RandomWords random(7);
    std::string list;
    for (int word = 0; word < 205'000; ++word) list += random.word(codedLetters(), 15) + "\n";
    CapturedLogs logs;
    ConversionFiles files;
    writeText(files.words, list);
    const Bytes old = hex("00 00 00 00 4B  00 00 00 00 73  00 00 00 00 00  00 00 00 00 00");
    writeBytes(files.dictionary, old);
    ASSERT_EQ(runStage1(logs), 0);
    ASSERT_EQ(runStage2(logs), 0);
    logs.clear();
    EXPECT_EQ(runStage3(logs), 1);
    // The windows cut long runs of equal keys, so that more lists stay live
    // than are distinct: the liveness walk stops at the first node past the limit.
    EXPECT_TRUE(logs.messages().ends_with(cp1250("  Odnajduję martwe węzły \nZA DUZO WEZLOW\n")))
        << logs.messages().substr(logs.messages().size() - 200);
    EXPECT_EQ(readBytes(files.dictionary), old);

    LoadedGraph graph;
    ASSERT_TRUE(loadForMerge(graph, logs));
    std::uint32_t liveCount = 0;
    EXPECT_EQ(mergeAndPrune(graph.store, graph.nodeOrder, liveCount, logs, largestLiveCount), MergeResult::tooManyLive);
    EXPECT_EQ(liveCount, 1'999'999u);
}

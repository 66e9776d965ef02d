// Heights, child letter sums, keys and the node order, with their log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "conversion_files.h"
#include "random_words.h"
#include "reference_signatures.h"
#include "graph/node_store.h"
#include "stages/window_paths.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/graph_file.h"
#include "stages/stages.h"

namespace {

// Builds the expected text from three independent inputs, so a wrong total shows even when the
// single counts are right. A line is written for each of the 15 heights, 0 to 14, zero counts
// included: a short initializer such as {3, 1} leaves the other 13 slots at 0 and still gives 15
// lines.
std::string heightLog(std::uint32_t zeroStates, const std::array<std::uint32_t, 15>& counts, std::uint32_t total) {
    std::string log = lines({"  Obliczanie glebokosci synow", "   W sumie stanow zerowych: " + std::to_string(zeroStates) + " ",
                             "  Obliczanie gleb. zakonczone"});
    for (int height = 0; height < 15; ++height)
        log += "   Mamy " + std::to_string(counts[height]) + " wezlow o gleb synow = " + std::to_string(height) + " \n";
    return log + "   W sumie: " + std::to_string(total) + " \n";
}

// The average is a whole number: for "ab" and "ac" the one sum of 7 over 4 nodes is 1.75 and is
// logged as 1.
std::string letterSumLog(int average, int largest) {
    return lines({"  Obliczanie sumy liter synow",
                  " Srednia ilosc liter synow= " + std::to_string(average) + ", najwieksza: " + std::to_string(largest) + " ",
                  "  Koniec obliczania sumy liter synow"});
}

// Both durations are written as 0 seconds, so the comparison holds only while the log reports no
// elapsed time for these steps.
const std::string keysAndSortLog = lines({"  Rozpoczynam obliczanie wartosci haszujacych ",
                                          "   Zakonczylem obliczanie haszujacych wezlow w 0 sekund",
                                          "  Rozpoczynam sortowanie wezlow", "   Zakonczylem sortowanie wezlow w 0 sekund"});

// Loads the graph stage 1 wrote for the list, computes its signatures and
// sorts its order.
void signWords(const ConversionFiles& files, const std::vector<std::string>& words, CapturedLogs& logs, LoadedGraph& graph) {
    // The words reach the graph through files, as in a real run. The ASSERT macros below need a
    // function returning void, which is why the graph comes back through a reference.
    writeText(files.words, wordListText(words));
    ASSERT_EQ(runStage1(logs), 0);
    ASSERT_EQ(readGraphFile(pathGraph, graph.store, logs), 0);
    ASSERT_TRUE(allocateNodeOrder(graph.store, graph.nodeOrder, logs));
    // Drops what stage 1, the reader and the allocation logged, so the tests compare only the text
    // of the two calls below.
    logs.clear();
    // Must come before the sort, which orders the nodes by the subtreeKey computed here.
    computeSignatures(graph.store, logs);
    sortNodeOrder(graph.store, graph.nodeOrder, logs);
}

std::vector<std::uint32_t> orderOf(const LoadedGraph& graph) { return {graph.nodeOrder.begin(), graph.nodeOrder.end()}; }

}  // namespace

TEST(Signatures, OfAbAc) {
    CapturedLogs logs;
    ConversionFiles files;
    LoadedGraph graph;
    signWords(files, {"ab", "ac"}, logs, graph);
    const NodeStore& store = graph.store;
    ASSERT_EQ(store.nodeCount, 4u);

    struct Expected {
        std::int32_t height;
        std::uint32_t childLetterSum, subtreeKey, nodeKey;
    };
    // With b = 3 and c = 4, node 1 has the child sum 7, and its subtreeKey is 1 x 47879 + 7 =
    // 47886, one heightWeight for its height of 1. The nodeKey adds 647 x (2 x letter code + end
    // flag): 47886 + 647 x 2 = 49180 for a, 0 + 647 x 7 = 4529 for the word end b, and 647 x 9 =
    // 5823 for c.
    const Expected expected[] = {{0, 0, 0, 74 * 647}, {1, 7, 47886, 49180}, {0, 0, 0, 4529}, {0, 0, 0, 5823}};
    const std::vector<NodeSignature> signatures = signaturesOf(store);
    for (std::uint32_t node = 0; node < 4; ++node) {
        SCOPED_TRACE(node);
        EXPECT_EQ(signatures[node].height, expected[node].height);
        EXPECT_EQ(signatures[node].childLetterSum, expected[node].childLetterSum);
        EXPECT_EQ(signatures[node].subtreeKey, expected[node].subtreeKey);
        EXPECT_EQ(signatures[node].nodeKey, expected[node].nodeKey);
    }
    // Node 0 has no place in the order, so four nodes give three entries. Leaves 2 and 3 share key
    // 0 and keep their index order.
    EXPECT_EQ(orderOf(graph), (std::vector<std::uint32_t>{2, 3, 1}));
    EXPECT_EQ(logs.messages(), heightLog(3, {3, 1}, 4) + letterSumLog(1, 7) + keysAndSortLog);
}

// An empty list still leaves node 0, which is counted as a node of height 0 while the order stays
// empty.
TEST(Signatures, OfNodeZeroAlone) {
    CapturedLogs logs;
    ConversionFiles files;
    LoadedGraph graph;
    signWords(files, {}, logs, graph);
    ASSERT_EQ(graph.store.nodeCount, 1u);
    EXPECT_TRUE(graph.nodeOrder.empty());
    EXPECT_EQ(logs.messages(), heightLog(1, {1}, 1) + letterSumLog(0, 0) + keysAndSortLog);
}

TEST(Signatures, EqualKeysStayInIndexOrder) {
    // Leaves 3 and 5, then nodes 2 and 4 with equal keys, then node 1.
    CapturedLogs logs;
    ConversionFiles files;
    LoadedGraph graph;
    signWords(files, {"abc", "adc"}, logs, graph);
    const NodeStore& store = graph.store;
    EXPECT_EQ(orderOf(graph), (std::vector<std::uint32_t>{3, 5, 2, 4, 1}));
    // Nodes 2 and 4 are b and d, each with the single child c: 47879 + 4 = 47883. Their own
    // letters do not enter the subtreeKey.
    EXPECT_EQ(store.subtreeKey[2], 47883u);
    EXPECT_EQ(store.subtreeKey[4], 47883u);
    // Both are childless word ends with the letter c, so the nodeKey agrees too.
    EXPECT_EQ(nodeKey(store, 3), nodeKey(store, 5));
}

TEST(Signatures, TheOrderIsTheStableSortOfTheKeys) {
    // Enough nodes that runs of equal keys cross from the lower half of the
    // nodes into the upper one, which are placed side by side.
    RandomWords random(20261222);
    std::vector<std::string> words;
    for (int count = 0; count < 3000; ++count) words.push_back(random.word("abcde", 1 + random.below(6)));
    CapturedLogs logs;
    ConversionFiles files;
    LoadedGraph graph;
    signWords(files, words, logs, graph);
    const NodeStore& store = graph.store;
    std::vector<std::uint32_t> expected(store.nodeCount - 1);
    // Filled in rising index order, so that the stable sort below leaves nodes of equal key in
    // that order.
    for (std::uint32_t node = 1; node < store.nodeCount; ++node) expected[node - 1] = node;
    std::stable_sort(expected.begin(), expected.end(),
                     [&store](std::uint32_t a, std::uint32_t b) { return store.subtreeKey[a] < store.subtreeKey[b]; });
    EXPECT_EQ(orderOf(graph), expected);
}

TEST(Signatures, HeightsOfAPathOfTwentyNodesStopAtFourteen) {
    // Stage 1 never makes such a path (words stop at 15 bytes), so it is built here.
    CapturedLogs logs;
    ASSERT_TRUE(allocateWorkBuffers());
    NodeStore store;
    // Room for node 0 and the 20 nodes of the path.
    ASSERT_TRUE(initNodeStore(store, 21));
    for (std::uint32_t node = 1; node <= 20; ++node) {
        store[node].letter = 'a';
        store[node].firstChild = node < 20 ? node + 1 : 0;
    }
    store[20].isWordEnd = 1;
    // Set by hand, since the nodes were written directly; the total of 21 in the expected log
    // includes node 0.
    store.nodeCount = 21;
    computeSignatures(store, logs);

    for (std::uint32_t node = 1; node <= 20; ++node) {
        SCOPED_TRACE(node);
        // Node 20 gives 0, node 7 gives 13, node 6 reaches 14, and node 1 would be 19 without the
        // cap.
        EXPECT_EQ(int{store.height[node]}, std::min<std::int32_t>(20 - node, 14));
    }
    // Nodes 1 to 6 lie 14 or more links above the end; nodes 0 and 20 have no children.
    std::array<std::uint32_t, 15> counts;
    // Heights 1 to 13 belong to one node each, 19 down to 7, so the counts add up to 2 + 13 + 6 =
    // 21.
    counts.fill(1);
    counts[0] = 2;
    counts[14] = 6;
    // Only the start of the log is compared, because the letter sums and keys are logged after the
    // heights.
    EXPECT_EQ(logs.messages().substr(0, heightLog(2, counts, 21).size()), heightLog(2, counts, 21));

    // A second run on heights already computed changes nothing.
    computeSignatures(store, logs);
    // Node 1 is at the cap and could not show a height that grew again; node 7, at 13, could.
    EXPECT_EQ(int{store.height[1]}, 14);
    EXPECT_EQ(int{store.height[7]}, 13);
}

TEST(Signatures, OneSweepGivesTheThreeSweepsFieldsFiguresAndLog) {
    RandomWords random(4242);
    std::vector<std::vector<std::string>> lists{{}, {"ab", "ac"}};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> words;
        for (int word = 0; word < 3000; ++word) words.push_back(random.word(round == 0 ? "ab" : allListBytes(), 1 + random.below(15)));
        lists.push_back(words);
    }
    for (const std::vector<std::string>& words : lists) {
        SCOPED_TRACE(words.size());
        ConversionFiles files;
        writeText(files.words, wordListText(words));
        ASSERT_EQ(runStage1(ConversionLog{}), 0);

        // The graph is read twice, into a store for each method, so neither works on fields the
        // other has filled in.
        NodeStore plain;
        CapturedLogs logs;
        ASSERT_EQ(readGraphFile(pathGraph, plain, logs), 0);
        std::vector<NodeSignature> threeNodes;
        const SignatureFigures three = referenceSignatures(plain, threeNodes);
        logs.clear();
        logComputedSignatures(three, logs);
        const std::string threeLog = logs.messages();

        NodeStore store;
        ASSERT_EQ(readGraphFile(pathGraph, store, logs), 0);
        logs.clear();
        SignatureFigures one;
        computeSignatures(store, logs, &one);
        EXPECT_EQ(logs.messages(), threeLog);
        EXPECT_EQ(signaturesOf(store), threeNodes);

        logs.clear();
        // Logging from the figures alone must give the same text, so they have to carry every
        // number the log prints.
        logComputedSignatures(one, logs);
        EXPECT_EQ(logs.messages(), threeLog) << "the figures, logged again";
    }
}

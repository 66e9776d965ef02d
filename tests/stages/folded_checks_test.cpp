// The checks that stages 2 and 3 fold into loading the graph, the signature
// sweep and reading the order give the verdicts of isStage1Graph and
// isOrderOfGraph, and the folded sweep the signatures of the plain one.
#include <gtest/gtest.h>

#include <algorithm>

#include "conversion_files.h"
#include "graph/graph_check.h"
#include "graph/node_store.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "random_words.h"
#include "reference_signatures.h"
#include "stages/graph_file.h"
#include "stages/internal/checked_graph.h"
#include "stages/internal/order_file.h"
#include "stages/signed_big_endian32.h"
#include "stages/stages.h"
#include "stages/window_paths.h"

namespace {

struct Verdicts {
    bool reference;
    bool folded;
};

// Whether the folded sweep gave the signatures and figures of the plain one.
void expectPlainSignatures(NodeStore& store, const SignatureFigures& folded, const ConversionLog& log) {
    const std::vector<NodeSignature> checked = signaturesOf(store);
    SignatureFigures plain;
    computeSignatures(store, log, &plain);
    const std::vector<NodeSignature> swept = signaturesOf(store);
    for (std::uint32_t node = 0; node < store.nodeCount; ++node) {
        EXPECT_EQ(checked[node].height, swept[node].height) << node;
        EXPECT_EQ(checked[node].childLetterSum, swept[node].childLetterSum) << node;
        EXPECT_EQ(checked[node].subtreeKey, swept[node].subtreeKey) << node;
        EXPECT_EQ(checked[node].nodeKey, swept[node].nodeKey) << node;
    }
    EXPECT_EQ(folded.leaves, plain.leaves);
    EXPECT_TRUE(std::equal(std::begin(folded.heightCounts), std::end(folded.heightCounts), std::begin(plain.heightCounts)));
    EXPECT_EQ(folded.nodes, plain.nodes);
    EXPECT_EQ(folded.letterSumTotal, plain.letterSumTotal);
    EXPECT_EQ(folded.largestLetterSum, plain.largestLetterSum);
}

// isStage1Graph on the file as loaded, then the folded checks on the same
// file, the links checked as the loader fills the store.
Verdicts verdictsOn(const ConversionFiles& files, const std::vector<GraphRecord>& records, const ConversionLog& log) {
    writeBytes(files.graph, graphFileBytes(records));
    NodeStore plain;
    EXPECT_EQ(readGraphFile(pathGraph, plain, log), 0);
    const bool reference = isStage1Graph(plain);

    NodeStore store;
    LinkCheck links;
    EXPECT_EQ(readGraphFile(pathGraph, store, log, &links), 0);
    EXPECT_EQ(links.covers(store.nodeCount), !records.empty());
    SignatureFigures folded;
    const bool accepted = links.covers(store.nodeCount) && links.passed() && computeCheckedSignatures(store, folded);
    if (accepted && reference) expectPlainSignatures(store, folded, log);
    return {reference, accepted};
}

// The same for records put straight into the store, for many small graphs.
Verdicts verdictsInStore(const std::vector<GraphRecord>& records) {
    const std::uint32_t count = static_cast<std::uint32_t>(records.size());
    NodeStore store;
    EXPECT_TRUE(initNodeStore(store, count));
    for (std::uint32_t node = 0; node < count; ++node) {
        store[node].nextSibling = records[node].nextSibling;
        store[node].firstChild = records[node].firstChild;
        store[node].isWordEnd = records[node].isWordEnd ? 1 : 0;
        store[node].letter = records[node].letter;
    }
    store.nodeCount = count;
    const bool reference = isStage1Graph(store);
    LinkCheck links;
    EXPECT_TRUE(links.start(count));
    links.add(store, 0, count);
    SignatureFigures folded;
    const bool accepted = links.covers(count) && links.passed() && computeCheckedSignatures(store, folded);
    if (accepted && reference) expectPlainSignatures(store, folded, ConversionLog{});
    return {reference, accepted};
}

GraphRecord nodeZero() { return {0, 0, false, 'Z'}; }

// A path of letters from node 1 down, the last one a word end.
std::vector<GraphRecord> pathOfLetters(std::uint32_t length) {
    std::vector<GraphRecord> records = {nodeZero()};
    for (std::uint32_t node = 1; node <= length; ++node) records.push_back({0, node < length ? node + 1 : 0, node == length, 'a'});
    return records;
}

// Node 1 a word of its own, beside it (node 2) a path of `length` letters.
std::vector<GraphRecord> pathBesideALeaf(std::uint32_t length) {
    std::vector<GraphRecord> records = {nodeZero(), {2, 0, true, 'b'}};
    for (std::uint32_t node = 2; node < length + 2; ++node) records.push_back({0, node + 1 < length + 2 ? node + 1 : 0, node + 1 == length + 2, 'a'});
    return records;
}

struct HandMadeGraph {
    const char* name;
    std::vector<GraphRecord> records;
    bool accepted;
};

void PrintTo(const HandMadeGraph& graph, std::ostream* out) { *out << graph.name; }

class HandMade : public testing::TestWithParam<HandMadeGraph> {};

TEST_P(HandMade, FoldedAndPlainChecksAgree) {
    CapturedLogs logs;
    ConversionFiles files;
    Verdicts verdicts = verdictsOn(files, GetParam().records, logs);
    EXPECT_EQ(verdicts.reference, GetParam().accepted);
    EXPECT_EQ(verdicts.folded, GetParam().accepted);
}

// abc and adc as stage 1 writes them: 1 a, 2 b, 3 c, 4 d, 5 c.
const std::vector<GraphRecord> abcAdc = {nodeZero(), {0, 2, false, 'a'}, {4, 3, false, 'b'}, {0, 0, true, 'c'}, {0, 5, false, 'd'},
                                         {0, 0, true, 'c'}};

std::vector<GraphRecord> changed(std::vector<GraphRecord> records, std::uint32_t node, std::uint32_t nextSibling,
                                 std::uint32_t firstChild) {
    records[node].nextSibling = nextSibling;
    records[node].firstChild = firstChild;
    return records;
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, HandMade,
    testing::Values(
        HandMadeGraph{"only_node_0", {nodeZero()}, true},
        HandMadeGraph{"one_letter", {nodeZero(), {0, 0, true, 'a'}}, true},
        HandMadeGraph{"abc_adc", abcAdc, true},
        HandMadeGraph{"path_of_15", pathOfLetters(15), true},
        HandMadeGraph{"path_of_15_beside_a_leaf", pathBesideALeaf(15), true},
        HandMadeGraph{"no_records", {}, false},
        HandMadeGraph{"path_of_16", pathOfLetters(16), false},
        HandMadeGraph{"path_of_16_beside_a_leaf", pathBesideALeaf(16), false},
        HandMadeGraph{"link_past_the_end", changed(abcAdc, 5, 6, 0), false},
        HandMadeGraph{"node_0_linked", changed(abcAdc, 0, 0, 1), false},
        HandMadeGraph{"node_1_a_sibling_of_node_5", changed(abcAdc, 5, 1, 0), false},
        HandMadeGraph{"cycle_of_siblings_from_a_head", changed(abcAdc, 4, 2, 5), false},
        HandMadeGraph{"shared_list", changed(abcAdc, 4, 0, 3), false},
        // The list of 3 met twice, 4 never: a count of the walks alone passes it.
        HandMadeGraph{"shared_list_and_an_unreachable_node",
                      {nodeZero(), {2, 3, false, 'a'}, {0, 3, false, 'b'}, {0, 0, true, 'c'}, {0, 0, true, 'd'}}, false},
        HandMadeGraph{"child_below_its_parent", {nodeZero(), {3, 0, true, 'a'}, {0, 0, true, 'b'}, {0, 2, false, 'c'}}, false},
        HandMadeGraph{"member_below_its_head", {nodeZero(), {0, 3, false, 'a'}, {0, 0, true, 'b'}, {2, 0, true, 'c'}}, false},
        // Each node the target of one link, but 3 and 4 only of each other.
        HandMadeGraph{"unreachable_sibling_cycle",
                      {nodeZero(), {0, 2, false, 'a'}, {0, 0, true, 'b'}, {4, 0, true, 'c'}, {3, 0, true, 'd'}}, false},
        // As above, with a list below the cycle that the sweep walks.
        HandMadeGraph{"list_below_an_unreachable_cycle",
                      {nodeZero(), {0, 2, false, 'a'}, {0, 0, true, 'b'}, {4, 5, false, 'c'}, {3, 0, true, 'd'},
                       {6, 0, true, 'e'}, {0, 0, true, 'f'}},
                      false},
        // 3 heads a list under 2 and is 4's sibling: one link too many.
        HandMadeGraph{"list_reached_twice", {nodeZero(), {0, 2, false, 'a'}, {0, 3, false, 'b'}, {0, 0, true, 'c'}, {3, 0, true, 'd'}},
                      false},
        // A cycle through a child link: 3's list runs back to 3.
        HandMadeGraph{"cycle_through_a_child_link",
                      {nodeZero(), {0, 2, false, 'a'}, {0, 0, true, 'b'}, {0, 4, false, 'c'}, {5, 0, true, 'd'}, {3, 0, true, 'e'}},
                      false},
        HandMadeGraph{"node_that_no_list_reaches", {nodeZero(), {0, 0, true, 'a'}, {0, 0, true, 'b'}}, false}),
    [](const testing::TestParamInfo<HandMadeGraph>& info) { return info.param.name; });

// Small graphs with links at random, mostly refused, some accepted.
TEST(FoldedChecks, AgreeOnRandomSmallGraphs) {
    CapturedLogs logs;
    ConversionFiles files;  // the work buffers the log lines need
    RandomWords random(12);
    std::size_t accepted = 0, refused = 0;
    for (std::uint32_t nodes = 1; nodes <= 8; ++nodes) {
        for (int graph = 0; graph < 5000; ++graph) {
            std::vector<GraphRecord> records;
            auto link = [&] { return random.chance(40) ? 0 : random.below(nodes + 1); };
            for (std::uint32_t node = 0; node < nodes; ++node)
                records.push_back({link(), link(), random.chance(50), static_cast<unsigned char>(random.pick("abc"))});
            if (random.chance(80)) records[0] = nodeZero();
            Verdicts verdicts = verdictsInStore(records);
            ASSERT_EQ(verdicts.folded, verdicts.reference) << "nodes " << nodes << ", graph " << graph;
            ++(verdicts.reference ? accepted : refused);
        }
    }
    EXPECT_GT(accepted, 100u);
    EXPECT_GT(refused, 100u);
}

std::vector<GraphRecord> recordsOf(const Bytes& graph) {
    std::vector<GraphRecord> records;
    for (std::size_t at = 0; at + graphRecordSize <= graph.size(); at += graphRecordSize)
        records.push_back({decodeSignedBigEndian32(&graph[at]), decodeSignedBigEndian32(&graph[at + 4]), graph[at + 8] == 'T', graph[at + 9]});
    return records;
}

// Stage 1's graph of a list large enough that the loader checks it in
// several runs, with one or two links changed: to 0, to a node near or far,
// past the end, or to another node's link.
TEST(FoldedChecks, AgreeOnChangedStage1Graphs) {
    CapturedLogs logs;
    ConversionFiles files;
    RandomWords random(34);
    std::vector<std::string> words;
    for (int word = 0; word < 600; ++word) words.push_back(random.word("abcdef", 2 + random.below(9)));
    writeText(files.words, wordListText(words));
    ASSERT_EQ(runStage1(logs), 0);
    const std::vector<GraphRecord> original = recordsOf(readBytes(files.graph));
    const std::uint32_t nodes = static_cast<std::uint32_t>(original.size());
    ASSERT_GT(nodes, 1500u);
    ASSERT_TRUE(verdictsOn(files, original, logs).folded);

    std::size_t accepted = 0, refused = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<GraphRecord> records = original;
        for (std::uint32_t change = 0, changes = 1 + random.below(2); change < changes; ++change) {
            std::uint32_t node = random.below(nodes);
            std::uint32_t& field = random.chance(50) ? records[node].nextSibling : records[node].firstChild;
            switch (random.below(5)) {
                case 0: field = 0; break;
                case 1: field = std::min(nodes - 1, node + 1 + random.below(3)); break;
                case 2: field = random.below(nodes); break;
                case 3: field = nodes + random.below(2); break;
                default: {
                    const GraphRecord& other = records[random.below(nodes)];
                    field = random.chance(50) ? other.nextSibling : other.firstChild;
                }
            }
        }
        Verdicts verdicts = verdictsOn(files, records, logs);
        ASSERT_EQ(verdicts.folded, verdicts.reference) << "trial " << trial;
        ++(verdicts.reference ? accepted : refused);
    }
    EXPECT_GT(accepted, 20u);
    EXPECT_GT(refused, 20u);
}

void expectSameFault(const OrderFault& folded, const OrderFault& reference, int trial) {
    EXPECT_EQ(folded.kind, reference.kind) << "trial " << trial;
    EXPECT_EQ(folded.entry, reference.entry) << "trial " << trial;
    EXPECT_EQ(folded.node, reference.node) << "trial " << trial;
}

// Orders for the graph of a small list: the one stage 2 writes, equal keys
// swapped, and faults of every kind; read through the file with the check
// folded in and checked afterwards, and fed to the check in pieces: the same
// first fault each way.
TEST(FoldedChecks, OrderChecksAgree) {
    CapturedLogs logs;
    ConversionFiles files;
    RandomWords random(56);
    std::vector<std::string> words;
    for (int word = 0; word < 60; ++word) words.push_back(random.word("abcd", 1 + random.below(6)));
    prepareGraphAndOrder(files, words, logs);
    const Bytes written = readBytes(files.order);
    SignatureFigures figures;
    long seconds = 0;
    NodeStore store;
    NodeOrder nodeOrder;
    ASSERT_EQ(loadStage1Graph(pathGraph, store, figures, seconds, logs), 0);
    ASSERT_TRUE(allocateNodeOrder(store, nodeOrder, logs));
    std::vector<std::uint32_t> good;
    for (std::size_t at = 0; at + 4 <= written.size(); at += 4) good.push_back(decodeSignedBigEndian32(&written[at]));
    const std::uint32_t nodes = store.nodeCount;
    ASSERT_EQ(good.size(), nodes - 1u);

    std::size_t accepted = 0, refused = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<std::uint32_t> order = good;
        for (std::uint32_t change = 0, changes = random.below(3); change < changes; ++change) {
            std::uint32_t at = random.below(nodes - 1);
            switch (random.below(6)) {
                case 0: std::swap(order[at], order[std::min<std::uint32_t>(nodes - 2, at + 1)]); break;
                case 1: std::swap(order[at], order[random.below(nodes - 1)]); break;
                case 2: order[at] = order[random.below(nodes - 1)]; break;
                case 3: order[at] = 0; break;
                case 4: order[at] = nodes + random.below(2); break;
                default: order[at] = 0xFFFFFFFFu;
            }
        }
        writeBytes(files.order, orderFileBytes(order));
        OrderCheck folded;
        ASSERT_TRUE(folded.start(store));
        ASSERT_EQ(readOrderFile(pathOrder, pathGraph, nodeOrder, logs, &folded), 0);
        const OrderFault reference = findOrderFault(store, nodeOrder);
        expectSameFault(folded.fault(), reference, trial);

        OrderCheck pieces;
        ASSERT_TRUE(pieces.start(store));
        for (std::size_t at = 0; at < order.size();) {
            std::size_t length = std::min<std::size_t>(order.size() - at, random.below(40));
            pieces.add(std::span<const std::uint32_t>(order).subspan(at, length));
            at += length;
        }
        expectSameFault(pieces.fault(), reference, trial);
        ++(reference.found() ? refused : accepted);
    }
    EXPECT_GT(accepted, 100u);
    EXPECT_GT(refused, 100u);
}

}  // namespace

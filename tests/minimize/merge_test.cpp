// Merging, pruning and the compact layout on the worked examples: counts,
// dead nodes, whole merge and layout logs, the records placed.
#include <gtest/gtest.h>

#include <optional>

#include "conversion_files.h"
#include "graph/node_store.h"
#include "minimize/compact_graph.h"
#include "minimize/merge.h"
#include "minimize/node_order.h"
#include "random_words.h"
#include "reference_merge.h"
#include "stages/stages.h"

namespace {

// Live and dead nodes add up to the node count, node 0 included: "abc" and "adc" make nodes 0 to
// 5, of which 5 live and 1 is dead.
struct MergeCase {
    const char* name;
    std::vector<std::string> words;
    std::optional<std::vector<std::uint32_t>> order;  // instead of the one stage 2 writes
    std::vector<std::string> progress;
    std::uint32_t merged;
    // Can be lower than merged: ab_cb_node3_first records one merge and redirects no link.
    std::uint32_t redirected;
    std::uint32_t liveCount;
    std::uint32_t dead;
    std::vector<std::uint32_t> deadNodes;  // all of them, for graphs of at most 100 nodes
};

// Lets GoogleTest show a failing case by its name instead of by the bytes of the struct.
void PrintTo(const MergeCase& param, std::ostream* out) { *out << param.name; }

// Words of three letters: every pair of first two letters out of 50 bytes,
// then a or b. The 2,500 nodes of the second letter share one key and one
// child list and stand at positions 5,000 to 7,499, after the 5,000 leaves.
std::vector<std::string> twoLetterPrefixWords() {
    // The 13 capitals bring the coded letters to 50 bytes, and 50 * 50 prefixes with two endings
    // each make 5,000 words.
    const std::string bytes = codedLetters() + "ABCDEFGHIJKLM";
    std::vector<std::string> words;
    for (char first : bytes)
        for (char second : bytes)
            for (char last : std::string("ab")) words.push_back({first, second, last});
    return words;
}

class MergeExample : public ::testing::TestWithParam<MergeCase> {};

// Runs stages 1 and 2 on the words, loads their files and merges, then compares the whole log and,
// for small graphs, the state of each node.
TEST_P(MergeExample, CountsAndMarksAsWorkedOut) {
    const MergeCase& example = GetParam();
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, example.words, logs);
    // Must come after the stages have written their files and before loadForMerge reads them. The
    // order decides which of two equal lists is kept.
    if (example.order) writeBytes(files.order, orderFileBytes(*example.order));
    LoadedGraph graph;
    ASSERT_TRUE(loadForMerge(graph, logs));
    const NodeStore& store = graph.store;
    const std::uint32_t n = store.nodeCount;
    // Drops what the preparation and loading logged, so that the comparison below sees the
    // messages of the merge alone.
    logs.clear();
    std::uint32_t liveCount = 0;
    ASSERT_EQ(mergeAndPrune(graph.store, graph.nodeOrder, liveCount, logs), MergeResult::merged);
    EXPECT_EQ(liveCount, example.liveCount);
    EXPECT_EQ(logs.messages(),
              mergeLogText(example.progress, example.merged, example.redirected, 0, n, example.liveCount, example.dead));
    // Larger graphs are checked by their counts and log only, and their cases leave deadNodes
    // empty.
    if (n <= 100) {
        // Without this, a node missing from the case's list would show up only as a wrong live
        // flag, and a listed number outside the graph not at all.
        EXPECT_EQ(example.deadNodes.size(), example.dead);
        for (std::uint32_t node = 1; node < n; ++node) {
            SCOPED_TRACE(node);
            bool dead = std::find(example.deadNodes.begin(), example.deadNodes.end(), node) != example.deadNodes.end();
            EXPECT_EQ(store.isLive[node], dead ? 0 : 1);
            // Pruning does more than clear the live flag: a dead node also gets the letter X and
            // loses both links.
            if (dead) {
                EXPECT_EQ(store[node].letter, 'X');
                EXPECT_EQ(store[node].nextSibling, 0u);
                EXPECT_EQ(store[node].firstChild, 0u);
            }
        }
    }
    // Node 0 carries no letter of a word but stays live and is counted, so the single word "a" has
    // a live count of 2.
    EXPECT_EQ(store.isLive[0], 1);
}

// Nodes are numbered as the words add them: in "abc" and "adc", a is 1, b 2, c 3, d 4 and the
// second c 5. If node 2 comes first in the order its list {3} stays and 5 dies; if node 4 comes
// first, {5} stays and 3 dies.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, MergeExample,
    ::testing::Values(
        MergeCase{"abc_adc_node2_first", {"abc", "adc"}, std::nullopt, {}, 1, 1, 5, 1, {5}},
        MergeCase{"abc_adc_node4_first", {"abc", "adc"}, std::vector<std::uint32_t>{3, 5, 4, 2, 1}, {}, 1, 1, 5, 1, {3}},
        MergeCase{"ab_cb_node1_first", {"ab", "cb"}, std::nullopt, {}, 1, 1, 4, 1, {4}},
        // Node 2 is recorded as replaced, but node 1 keeps its link: nothing dies.
        MergeCase{"ab_cb_node3_first", {"ab", "cb"}, std::vector<std::uint32_t>{2, 4, 3, 1}, {}, 1, 0, 5, 0, {}},
        MergeCase{"one_word_of_one_letter", {"a"}, std::nullopt, {}, 0, 0, 2, 0, {}},
        MergeCase{"only_one_letter_words", {"a", "b", "c"}, std::nullopt, {}, 0, 0, 4, 0, {}},
        // 100 leaves, then the four root nodes with one child list: a window at
        // position 100 writes the progress lines.
        MergeCase{"window_at_a_multiple_of_100",
                  [] {
                      // Four first letters with 25 leaves each fill positions 0 to 99 with leaves
                      // and 100 to 103 with root nodes. Three of the four equal lists are merged
                      // away, so node 0, 4 roots and 25 leaves stay live and 75 nodes die.
                      std::vector<std::string> words;
                      for (char first : std::string("abcd"))
                          for (int letter = 0; letter < 25; ++letter) words.push_back({first, codedLetters()[letter]});
                      return words;
                  }(),
                  std::nullopt,
                  {"  Polaczylem juz 0 z 100, ktore przerobilem", "  Przedzial od 100 do 103, robie... GLEB syna= 1"},
                  3, 3, 30, 75, {}},
        // The run of 2,500 is cut into windows 5000-6000, 6001-7001 and 7002-7499,
        // each keeping one list: 2,497 merges there, 49 among the root nodes.
        MergeCase{"run_of_2500_cut_into_three_windows", twoLetterPrefixWords(), std::nullopt,
                  {"  Polaczylem juz 0 z 5000, ktore przerobilem", "  Przedzial od 5000 do 6000, robie... GLEB syna= 1",
                   "  Polaczylem juz 2497 z 7500, ktore przerobilem", "  Przedzial od 7500 do 7549, robie... GLEB syna= 2"},
                  2546, 2546, 103, 7551 - 103, {}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// Checks both sides of the live limit: one node too few has to stop the merge with the graph
// untouched, and the exact number has to let it through.
TEST(Merge, StopsBeforeTheWindowsWhenTheDistinctListsAloneAreTooMany) {
    // Node 0, the 50 root nodes, one list of 50 second letters and one {a, b}:
    // 103 nodes stay live at least, and the merge keeps exactly these.
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, twoLetterPrefixWords(), logs);
    // 102 is one below what the graph needs and 103 just enough, so the limit itself is still
    // allowed.
    for (std::uint32_t liveLimit : {102u, 103u}) {
        SCOPED_TRACE(liveLimit);
        // Loaded afresh for each limit, because a merge that goes through changes the graph in
        // place. The files on disk serve both rounds.
        LoadedGraph graph;
        ASSERT_TRUE(loadForMerge(graph, logs));
        NodeStore& store = graph.store;
        std::vector<std::uint32_t> children;
        // A copy of the child links from before the call, to prove below that a refused merge has
        // redirected none.
        for (std::uint32_t node = 0; node < store.nodeCount; ++node) children.push_back(store[node].firstChild);
        logs.clear();
        std::uint32_t liveCount = 0;
        const MergeResult result = mergeAndPrune(store, graph.nodeOrder, liveCount, logs, liveLimit);
        if (liveLimit == 103) {
            EXPECT_EQ(result, MergeResult::merged);
            EXPECT_EQ(liveCount, 103u);
            continue;
        }
        EXPECT_EQ(result, MergeResult::tooManyLive);
        // The opening line alone: the refusal comes before any progress or count is logged.
        EXPECT_EQ(logs.messages(), "  Rozpoczynam laczenie wezlow\n");
        for (std::uint32_t node = 0; node < store.nodeCount; ++node) {
            EXPECT_EQ(store[node].firstChild, children[node]);
            // No positions were given out either: the index of each node is still 0.
            EXPECT_EQ(store.compactIndex[node], 0u);
        }
    }
}

// The whole log of buildCompactGraph: an opening line, the listing and a closing line.
std::string layoutLog(const std::vector<std::string>& listing) {
    std::string log = lines({"   Przepisuje DAWG->kDAWG"});
    for (const std::string& line : listing) log += line + "\n";
    return log + lines({"   Przepisalem DAWG->kDAWG"});
}

// An expected record. A childPosition of 0 stands for no children, as position 0 holds the
// sentinel and never a node of a word.
struct PlacedRecord {
    unsigned char letter;
    std::int32_t isWordEnd, isLastSibling;
    std::uint32_t childPosition;
};

// The graph holds three records more than the case lists: the sentinel at position 0 and two zero
// records at the end. As liveCount includes node 0, that makes liveCount + 2, so 4 records for the
// single word "a".
void expectCompactGraph(const CompactGraph& compact, const std::vector<PlacedRecord>& records) {
    // Has to stop the function on a mismatch, since the loop below indexes up to the expected
    // size.
    ASSERT_EQ(compact.size(), records.size() + 3);
    const CompactNode& sentinel = compact[0];
    EXPECT_EQ(sentinel.letter, 'Z');
    EXPECT_EQ(sentinel.isWordEnd, 0);
    EXPECT_EQ(sentinel.isLastSibling, 1);
    EXPECT_EQ(sentinel.childPosition, 0u);
    for (std::size_t position = 1; position <= records.size() + 2; ++position) {
        SCOPED_TRACE(position);
        // The last two positions lie beyond the expected records and have to be all zero.
        PlacedRecord expected = position <= records.size() ? records[position - 1] : PlacedRecord{0, 0, 0, 0};
        const CompactNode& placed = compact[position];
        EXPECT_EQ(placed.letter, expected.letter);
        EXPECT_EQ(placed.isWordEnd, expected.isWordEnd);
        EXPECT_EQ(placed.isLastSibling, expected.isLastSibling);
        EXPECT_EQ(placed.childPosition, expected.childPosition);
    }
}

// Takes a word list through stages 1 and 2, the merge and the compact layout, and keeps every
// intermediate result, so that a test can compare the records with the nodes they came from.
struct LayoutRun {
    CapturedLogs logs;
    ConversionFiles files;
    LoadedGraph graph;
    // Bound to the graph of this same object. A copy of the struct would still refer to the store
    // of the original.
    const NodeStore& store = graph.store;
    std::uint32_t liveCount = 0;
    CompactGraph compact;
    // Returns void because the ASSERT macros require it. Call it once per object, on fresh
    // members.
    void run(const std::vector<std::string>& words, const std::optional<std::vector<std::uint32_t>>& order = std::nullopt) {
        prepareGraphAndOrder(files, words, logs);
        if (order) writeBytes(files.order, orderFileBytes(*order));
        ASSERT_TRUE(loadForMerge(graph, logs));
        ASSERT_EQ(mergeAndPrune(graph.store, graph.nodeOrder, liveCount, logs), MergeResult::merged);
        // The size is checked before the layout is built, as in the other tests that call
        // buildCompactGraph directly.
        ASSERT_TRUE(compactGraphFits(liveCount));
        // Leaves only the layout's own messages for the comparison with layoutLog.
        logs.clear();
        buildCompactGraph(graph.store, liveCount, compact, logs);
    }
};

}  // namespace

// Records stand in placement order, not in node order, with siblings side by side. For "ab", "ac",
// "b" the root nodes a and b (1 and 4) take positions 1 and 2, and the b and c below a (2 and 3)
// take 3 and 4, so the record of a points to 3.
struct LayoutCase {
    const char* name;
    std::vector<std::string> words;
    std::optional<std::vector<std::uint32_t>> order;  // instead of the one stage 2 writes
    std::vector<PlacedRecord> records;                // from position 1
    std::vector<std::string> listing;                 // the "WZ: " lines
    std::vector<std::pair<std::uint32_t, std::uint32_t>> compactIndices;  // node, its position (0: dead)
};

void PrintTo(const LayoutCase& param, std::ostream* out) { *out << param.name; }

class CompactLayoutExample : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CompactLayoutExample, PlacesAndListsAsWorkedOut) {
    const LayoutCase& example = GetParam();
    LayoutRun layout;
    layout.run(example.words, example.order);
    expectCompactGraph(layout.compact, example.records);
    EXPECT_EQ(layout.logs.messages(), layoutLog(example.listing));
    // Only the nodes a case names are compared; an empty list checks none.
    for (auto [node, position] : example.compactIndices) EXPECT_EQ(layout.store.compactIndex[node], position) << node;
}

// The two abc/adc cases give equal records but different listings. With node 3 alive, the third
// step of the walk is at node 3, so record 3 is shown unset (syn 0). With node 3 dead, the third
// step is node 4, whose record is number 3 and has just been set (syn 4).
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CompactLayoutExample,
    ::testing::Values(
        LayoutCase{"OfAbAcB",
                   {"ab", "ac", "b"},
                   std::nullopt,
                   {{'a', 0, 0, 3}, {'b', 1, 1, 0}, {'b', 1, 0, 0}, {'c', 1, 1, 0}},
                   {"WZ: 1)syn 3 a  kon 0 ost 0", "WZ: 2)syn 0 b  kon 1 ost 1", "WZ: 3)syn 0 b  kon 1 ost 0",
                    "WZ: 4)syn 0 c  kon 1 ost 1"},
                   {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 2}}},
        // The third line shows node 4's record before the child pass has reached node 4.
        LayoutCase{"OfAbcAdcWhenNode2KeepsItsList",
                   {"abc", "adc"},
                   std::nullopt,
                   {{'a', 0, 1, 2}, {'b', 0, 0, 4}, {'d', 0, 1, 4}, {'c', 1, 1, 0}},
                   {"WZ: 1)syn 2 a  kon 0 ost 1", "WZ: 2)syn 4 b  kon 0 ost 0", "WZ: 3)syn 0 d  kon 0 ost 1",
                    "WZ: 4)syn 0 c  kon 1 ost 1"},
                   {{5, 0}}},
        LayoutCase{"OfAbcAdcWhenNode4KeepsItsList",
                   {"abc", "adc"},
                   std::vector<std::uint32_t>{3, 5, 4, 2, 1},
                   {{'a', 0, 1, 2}, {'b', 0, 0, 4}, {'d', 0, 1, 4}, {'c', 1, 1, 0}},
                   {"WZ: 1)syn 2 a  kon 0 ost 1", "WZ: 2)syn 4 b  kon 0 ost 0", "WZ: 3)syn 4 d  kon 0 ost 1",
                    "WZ: 4)syn 0 c  kon 1 ost 1"},
                   {{3, 0}}},
        LayoutCase{"OfOneWordOfOneLetter", {"a"}, std::nullopt, {{'a', 1, 1, 0}}, {"WZ: 1)syn 0 a  kon 1 ost 1"}, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(CompactLayout, ListsAtMost99Lines) {
    LayoutRun layout;
    std::vector<std::string> words;
    // The last letter repeats the first, so nodes below different first letters have different
    // child lists and cannot be merged with each other. That keeps far more than 99 nodes alive.
    for (char first : codedLetters())
        for (char second : codedLetters()) words.push_back({first, second, first});
    layout.run(words);
    ASSERT_GT(layout.liveCount, 200u);
    // More than 200 nodes are live, yet the listing has to stop at 99 lines.
    std::vector<std::string> listing = logLinesStartingWith(layout.logs.messages(), "WZ: ");
    ASSERT_EQ(listing.size(), 99u);
    for (std::size_t count = 1; count <= 99; ++count)
        EXPECT_EQ(listing[count - 1].rfind("WZ: " + std::to_string(count) + ")syn ", 0), 0u) << listing[count - 1];
    // Every live node still got its child position.
    const NodeStore& store = layout.store;
    for (std::uint32_t node = 1; node < store.nodeCount; ++node) {
        // A dead node has index 0 and would be compared with the sentinel's record.
        if (store.isLive[node] == 0) continue;
        // Holds for leaves too: their firstChild is 0, and node 0 has index 0.
        EXPECT_EQ(layout.compact[store.compactIndex[node]].childPosition, store.compactIndex[store[node].firstChild]) << node;
    }
}

// Converts a large list and then a tiny one in the same process, and compares the small file byte
// for byte, so anything carried over from the first run would show.
TEST(CompactLayout, ASecondSmallerRunLeavesZeroRecordsAfterItsLastPosition) {
    CapturedLogs logs;
    ConversionFiles large;
    std::filesystem::copy_file(sourcePath("data/slowa-win.txt"), large.words, std::filesystem::copy_options::overwrite_existing);
    // The stages run in this order because each reads what the ones before it wrote.
    ASSERT_EQ(runStage1(logs), 0);
    ASSERT_EQ(runStage2(logs), 0);
    ASSERT_EQ(runStage3(logs), 0);
    // Makes sure that the first dictionary is longer than the 35 bytes expected of the second, or
    // there would be nothing to leave behind.
    ASSERT_GT(std::filesystem::file_size(large.dictionary), 50u);

    ConversionFiles small;
    convertWords(small, {"abc", "adc"}, logs);
    // Five live nodes plus two make seven records of five bytes each; the last two are the zero
    // records.
    EXPECT_EQ(readBytes(small.dictionary),
              hex("00 00 00 00 4B  00 00 00 02 27  00 00 00 04 03  00 00 00 04 2C  00 00 00 00 76"
                  "  00 00 00 00 00  00 00 00 00 00"));
}

namespace {

// The number of words counts draws, not different words, and longest is the upper bound of a
// random length that starts at 1.
struct ListingCase {
    const char* name;
    std::uint32_t seed;
    std::size_t words;
    std::string alphabet;
    std::size_t longest;
};

void PrintTo(const ListingCase& param, std::ostream* out) { *out << param.name; }

// The child pass as a plain walk over the live nodes in index order, on the
// records as the placement left them: the child positions, and the listing
// lines, each showing its record as the walk has left it so far.
std::pair<std::vector<std::uint32_t>, std::vector<std::string>> plainChildPass(const LayoutRun& layout) {
    const NodeStore& store = layout.store;
    // The sentinel and the live nodes: liveCount counts node 0, so the two zero records at the end
    // are left out.
    std::vector<CompactNode> records(layout.compact.begin(), layout.compact.begin() + layout.liveCount);
    // The finished layout already has its child positions. They are cleared to get back to the
    // state before the walk, in which a record not yet reached shows 0.
    for (std::size_t position = 1; position < records.size(); ++position) records[position].childPosition = 0;
    std::vector<std::string> listing;
    std::uint32_t count = 0;
    for (std::uint32_t node = 1; node < store.nodeCount; ++node) {
        if (store.isLive[node] == 0) continue;
        records[store.compactIndex[node]].childPosition = store.compactIndex[store[node].firstChild];
        // Tested after the child position is set, so the walk goes on filling records once the 99
        // lines are written.
        if (++count >= 100) continue;
        // The line shows the record at position count, not the one just set. The two differ
        // wherever placement order and node order part, and then the shown child position may
        // still be 0.
        const CompactNode& shown = records[count];
        char line[100];
        std::snprintf(line, sizeof line, "WZ: %u)syn %u %c  kon %d ost %d", count, shown.childPosition, shown.letter, shown.isWordEnd,
                      shown.isLastSibling);
        listing.push_back(line);
    }
    std::vector<std::uint32_t> positions;
    for (const CompactNode& record : records) positions.push_back(record.childPosition);
    return {positions, listing};
}

class CompactLayoutListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(CompactLayoutListing, ShowsEachRecordAsTheWalkInIndexOrderLeavesIt) {
    const ListingCase& example = GetParam();
    RandomWords random(example.seed);
    std::vector<std::string> words;
    for (std::size_t word = 0; word < example.words; ++word)
        words.push_back(random.word(example.alphabet, 1 + random.below(static_cast<std::uint32_t>(example.longest))));
    LayoutRun layout;
    layout.run(words);
    const auto [positions, listing] = plainChildPass(layout);
    // Starts at 1 because position 0 is the sentinel, which belongs to no node the walk visits.
    for (std::uint32_t position = 1; position < layout.liveCount; ++position)
        EXPECT_EQ(layout.compact[position].childPosition, positions[position]) << position;
    EXPECT_EQ(logLinesStartingWith(layout.logs.messages(), "WZ: "), listing);
    // Some line shows a child position before the walk has set it.
    bool shownBeforeSet = false;
    // Guards the test itself: if no line showed an unset record, a layout that wrote its listing
    // after the whole walk would pass as well.
    for (std::uint32_t count = 1; count <= listing.size(); ++count) {
        const std::string unset = "WZ: " + std::to_string(count) + ")syn 0 ";
        // A line counts if its record ends up with children but was listed with 0. The rfind from
        // position 0 is a test for a prefix.
        shownBeforeSet = shownBeforeSet || (positions[count] != 0 && listing[count - 1].rfind(unset, 0) == 0);
    }
    EXPECT_TRUE(shownBeforeSet);
}

// Twelve words of at most 5 letters give at most 60 nodes, so the first case ends its listing
// before the cap of 99 lines.
INSTANTIATE_TEST_SUITE_P(
    RandomLists, CompactLayoutListing,
    ::testing::Values(ListingCase{"fewer_than_99_live_nodes", 7, 12, "abcd", 5},
                      ListingCase{"many_merges_over_few_letters", 8, 3000, "abAZXv", 8},
                      ListingCase{"all_bytes", 9, 500, allListBytes(), 15}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

}  // namespace

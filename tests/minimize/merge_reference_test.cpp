// The merge of the core against the plain windowed merge, on lists made to
// give long runs of equal keys, lists with several letters without a code
// (which the merge compares pair by pair) and keys shared by nodes of
// different letters or end flags.
#include <gtest/gtest.h>

#include <functional>

#include "conversion_files.h"
#include "graph/letter_code.h"
#include "minimize/compact_graph.h"
#include "minimize/merge.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/stages.h"
#include "random_words.h"
#include "reference_merge.h"
#include "stages/dictionary_file.h"
#include "stages/window_paths.h"

namespace {

struct DifferentialCase {
    const char* name;
    std::function<std::vector<std::string>()> words;
    std::uint32_t longestRunAtLeast;  // of one subtreeKey among nodes with children
    bool listsWithTwoMembersOfOneKind;
};

void PrintTo(const DifferentialCase& param, std::ostream* out) { *out << param.name; }

std::uint32_t longestRunWithChildren(const NodeStore& store, const NodeOrder& nodeOrder) {
    std::uint32_t longest = 0, run = 0;
    for (std::size_t position = 0; position < nodeOrder.size(); ++position) {
        const std::uint32_t node = nodeOrder[position];
        bool continues = position > 0 && store.subtreeKey[node] == store.subtreeKey[nodeOrder[position - 1]];
        run = store.height[node] == 0 ? 0 : (continues ? run + 1 : 1);
        longest = std::max(longest, run);
    }
    return longest;
}

bool someListHasTwoMembersOfOneKind(const NodeStore& store) {
    for (std::uint32_t parent = 1; parent < store.nodeCount; ++parent)
        for (std::uint32_t x = store[parent].firstChild; x != 0; x = store[x].nextSibling)
            for (std::uint32_t y = store[x].nextSibling; y != 0; y = store[y].nextSibling)
                if (nodeKey(store, x) == nodeKey(store, y) && letterCode(store[x].letter) == letterCode(store[y].letter) &&
                    store[x].isWordEnd == store[y].isWordEnd)
                    return true;
    return false;
}

class MergeDifferential : public ::testing::TestWithParam<DifferentialCase> {};

TEST_P(MergeDifferential, DecidesAsThePlainWindowedMerge) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = GetParam().words();
    prepareGraphAndOrder(files, words, logs);
    LoadedGraph graph;
    ASSERT_TRUE(loadForMerge(graph, logs));
    NodeStore& store = graph.store;
    EXPECT_GE(longestRunWithChildren(store, graph.nodeOrder), GetParam().longestRunAtLeast);
    EXPECT_EQ(someListHasTwoMembersOfOneKind(store), GetParam().listsWithTwoMembersOfOneKind);

    const ReferenceResult expected =
        referenceMerge(store, {graph.nodeOrder.begin(), graph.nodeOrder.end()});
    EXPECT_GT(expected.merged, 0u);
    EXPECT_EQ(expected.misplacedHeads, 0u);  // never for a graph from stage 1
    logs.clear();
    std::uint32_t liveCount = 0;
    ASSERT_EQ(mergeAndPrune(store, graph.nodeOrder, liveCount, logs), MergeResult::merged);
    EXPECT_EQ(logs.messages(), referenceMergeLog(expected));
    EXPECT_EQ(liveCount, expected.liveCount);
    int differences = 0;
    for (std::uint32_t node = 0; node < store.nodeCount && differences < 10; ++node) {
        const GraphNode& real = store[node];
        const ReferenceNode& plain = expected.nodes[node];
        if (real.letter != plain.letter || real.isWordEnd != plain.isWordEnd || real.nextSibling != plain.nextSibling ||
            real.firstChild != plain.firstChild || store.isLive[node] != plain.isLive) {
            ADD_FAILURE() << "node " << node << ": child " << real.firstChild << " instead of " << plain.firstChild
                          << ", live " << int(store.isLive[node]) << " instead of " << int(plain.isLive);
            ++differences;
        }
    }

    ASSERT_TRUE(compactGraphFits(liveCount));
    CompactGraph compact;
    buildCompactGraph(store, liveCount, compact, logs);
    ASSERT_EQ(writeDictionaryFile(pathDictionary, compact, logs), 0);
    EXPECT_EQ(readBytes(files.dictionary).size(), dictionaryRecordSize * (std::size_t{liveCount} + 2));
    EXPECT_EQ(distinctDictionaryWordsOf(files.dictionary), gameWordsOf(words));
}

const std::string twoLetterCodes = std::string("\xB9") + "d";  // ą (2) and d (6) sum to 8, as a and e do
const std::string bAndCAcute = std::string("b") + "\xE6";      // b (3) and ć (5)

// Nodes whose keys agree although their letters or end flags do not.
std::vector<std::string> collidingWords() {
    std::vector<std::string> words;
    // The a under k (no word end, children summing to 647) and the a under m
    // (a word end, children without a code) share the nodeKey 49820.
    words.push_back("kaC");
    words.push_back(std::string("ka") + static_cast<char>(letterOfCode(10)));
    for (int code = 12; code <= 37; ++code) words.push_back(std::string("ka") + static_cast<char>(letterOfCode(code)));
    words.push_back("ma");
    for (char noCode : std::string("ABCDEFGHIJKLMNOPQRSTUVW01234")) words.push_back(std::string("ma") + noCode);
    // A word-end leaf Z and a v (no code) with children summing to 646 share
    // the nodeKey 48525, at the heads of two lists in one window.
    words.push_back("qZ");
    words.push_back("qea");
    for (int code = 1; code <= 36; ++code)
        if (code != 20) words.push_back(std::string("rv") + static_cast<char>(letterOfCode(code)));
    words.push_back("rea");
    words.push_back("rZ");
    return words;
}

std::vector<std::string> randomWords(std::uint32_t seed, std::size_t count, const std::string& alphabet, std::size_t longest) {
    RandomWords random(seed);
    std::vector<std::string> words;
    for (std::size_t word = 0; word < count; ++word) words.push_back(random.word(alphabet, 1 + random.below(longest)));
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    GeneratedLists, MergeDifferential,
    ::testing::Values(
        // 1,331 nodes with one key and three kinds of child list: two windows.
        DifferentialCase{"three_letter_prefixes_over_11_letters",
                         [] { return shapedWords(1, "abcdefghijk", 3, {"ae", twoLetterCodes, bAndCAcute}, 10, 0); }, 1331,
                         false},
        // 2,401 nodes with one key and one child list: three windows.
        DifferentialCase{"four_letter_prefixes_with_one_suffix_set",
                         [] { return shapedWords(2, "abcdefg", 4, {"ae"}, 30, 0); }, 2401, false},
        DifferentialCase{"four_letter_prefixes_with_letters_without_a_code",
                         [] { return shapedWords(3, "abAvBZc", 4, {"ae", "aeA", "aeAB", twoLetterCodes, "Aae"}, 20, 5); },
                         1500, true},
        DifferentialCase{"random_words_over_few_letters", [] { return randomWords(4, 20000, "abAZXv", 8); }, 200, true},
        DifferentialCase{"random_words_over_all_bytes", [] { return randomWords(5, 3000, allListBytes(), 15); }, 1, true},
        // Lists most of which are met once: the merge soon takes a list
        // standing above such a list as new without a look at the tables,
        // while short suffixes still repeat.
        DifferentialCase{"long_random_words_over_coded_letters",
                         [] {
                             RandomWords random(8);
                             std::vector<std::string> words;
                             for (int word = 0; word < 80'000; ++word) words.push_back(random.word(codedLetters(), 15));
                             return words;
                         },
                         1, false},
        DifferentialCase{"colliding_keys",
                         [] {
                             std::vector<std::string> words = collidingWords();
                             for (const std::string& word : shapedWords(6, "abcAB", 3, {"ae", "aeA", "AB"}, 30, 10))
                                 words.push_back(word);
                             return words;
                         },
                         20, true}),
    [](const ::testing::TestParamInfo<DifferentialCase>& info) { return info.param.name; });

}  // namespace

// Two lists whose heads share a nodeKey but not the end flag: compared by
// key alone, each node of one child list below would find a partner in the
// other, and the m list would give way to the k list, losing "ma".
TEST(MergeMatching, NodesSharingAKeyButNotTheEndFlagDoNotMatch) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = collidingWords();
    prepareGraphAndOrder(files, words, logs);
    LoadedGraph graph;
    ASSERT_TRUE(loadForMerge(graph, logs));
    const NodeStore& store = graph.store;
    auto rootNode = [&store](unsigned char letter) {
        std::uint32_t node = 1;
        while (node != 0 && store[node].letter != letter) node = store[node].nextSibling;
        return node;
    };
    const std::uint32_t k = rootNode('k'), m = rootNode('m');
    ASSERT_NE(k, 0u);
    ASSERT_NE(m, 0u);
    const std::uint32_t underK = store[k].firstChild, underM = store[m].firstChild;
    EXPECT_EQ(store.subtreeKey[k], store.subtreeKey[m]);  // one window
    EXPECT_EQ(nodeKey(store, underK), 49820u);
    EXPECT_EQ(nodeKey(store, underM), 49820u);
    EXPECT_NE(store[underK].isWordEnd, store[underM].isWordEnd);

    ASSERT_EQ(runStage3(logs), 0);
    EXPECT_EQ(distinctDictionaryWordsOf(files.dictionary), gameWordsOf(words));
}

// Two letters without a code in one list (A and B) must not both be matched
// with the one such letter of the other list (C): that list holds a word
// (mDa) the first one does not.
TEST(MergeMatching, EachNodeOfAListStandsForOneNodeOfTheOther) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = {"kA", "kB", "kea", "mC", "mea", "mDa"};
    convertWords(files, words, logs);
    EXPECT_EQ(distinctDictionaryWordsOf(files.dictionary), gameWordsOf(words));
    EXPECT_EQ(logLinesStartingWith(logs.messages(), "  Rozpoczyna usuwanie wezlow"),
              std::vector<std::string>{cp1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia 2")});
}

// The same two kinds of node stand in the other order in the second list: A
// is matched with D, not with C, whose list below differs, and the two equal
// lists below k and m are shared.
TEST(MergeMatching, ANodeIsMatchedWithTheNodeOfItsKindWhoseListBelowIsEqual) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = {"kAac", "kBad", "mCad", "mDac"};
    convertWords(files, words, logs);
    EXPECT_EQ(distinctDictionaryWordsOf(files.dictionary), gameWordsOf(words));
    EXPECT_EQ(logLinesStartingWith(logs.messages(), "  Odnalaz"),
              std::vector<std::string>{cp1250("  Odnalazłem 6 martwych wezlow (zywych jest 9) ")});
}

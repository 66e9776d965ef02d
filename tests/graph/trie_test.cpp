#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graph/node_store.h"
#include "graph/trie_builder.h"
#include "stages/window_paths.h"
#include "stage1_support.h"
#include "stages/graph_file.h"
#include "test_support.h"

namespace {

constexpr unsigned char T = 1;
constexpr unsigned char N = 0;

// The trie stage 1 builds of the words, in a list in memory.
NodeStore builtTrie(const std::vector<std::string>& words) {
    EXPECT_TRUE(allocateWorkBuffers());
    CapturedLogs logs;
    WordTable table;
    NodeStore store;
    EXPECT_EQ(buildTrieFromList(listText(words), table, store, logs), 0);
    return store;
}

std::vector<NodeLinks> trieOf(const std::vector<std::string>& words) {
    std::vector<NodeLinks> nodes = storedNodes(builtTrie(words));
    nodes.erase(nodes.begin());  // node 0 is not part of the trie
    return nodes;
}

struct TrieCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<NodeLinks> nodes;  // from node 1 on
};

// Each node as {letter, isWordEnd, nextSibling, firstChild}.
const TrieCase trieCases[] = {
    {"later children follow the head in reverse order",
     {"ab", "ac", "ad"},
     {{'a', N, 0, 2}, {'b', T, 4, 0}, {'c', T, 0, 0}, {'d', T, 3, 0}}},
    {"later first letters follow node 1 in reverse order",
     {"a", "b", "c"},
     {{'a', T, 3, 0}, {'b', T, 0, 0}, {'c', T, 2, 0}}},
    {"a word's new nodes are numbered in a row",
     {"ab", "cde", "cf"},
     {{'a', N, 3, 2}, {'b', T, 0, 0}, {'c', N, 0, 4}, {'d', N, 6, 5}, {'e', T, 0, 0}, {'f', T, 0, 0}}},
    {"the two words of the overview",
     {"abc", "adc"},
     {{'a', N, 0, 2}, {'b', N, 4, 3}, {'c', T, 0, 0}, {'d', N, 0, 5}, {'c', T, 0, 0}}},
    {"a prefix of an earlier word only marks its end", {"kot", "ko"}, {{'k', N, 0, 2}, {'o', T, 0, 3}, {'t', T, 0, 0}}},
    {"a word already held changes nothing", {"kot", "kot"}, {{'k', N, 0, 2}, {'o', N, 0, 3}, {'t', T, 0, 0}}},
    {"a longer word extends a shorter one", {"ko", "kot"}, {{'k', N, 0, 2}, {'o', T, 0, 3}, {'t', T, 0, 0}}},
    {"each empty word is a root node of its own with the NUL letter",
     {"", ""},
     {{'\0', T, 2, 0}, {'\0', T, 0, 0}}},
    {"an empty word after a word", {"a", "", "a"}, {{'a', T, 2, 0}, {'\0', T, 0, 0}}},
    {"a known first letter found further down the root list",
     {"b", "a", "c", "a", "ax"},
     {{'b', T, 3, 0}, {'a', T, 0, 4}, {'c', T, 2, 0}, {'x', T, 0, 0}}},
    {"upper and lower case are different letters", {"A", "a"}, {{'A', T, 2, 0}, {'a', T, 0, 0}}},
};

TEST(Trie, SiblingOrderNumberingAndWordEnds) {
    for (const TrieCase& test : trieCases) {
        NodeStore store = builtTrie(test.words);
        EXPECT_EQ(store.nodeCount, test.nodes.size() + 1) << test.name;
        EXPECT_EQ(trieOf(test.words), test.nodes) << test.name;
    }
}

struct PrefixCase {
    const char* word;
    std::uint32_t result;
    std::uint32_t matchedLength;
};

TEST(Trie, FindPrefixGivesTheLastNodeOfTheLongestHeldPrefix) {
    // k1 o2 t3 s4, a5 l6 a7
    NodeStore store = builtTrie({"kot", "kos", "ala"});
    ASSERT_EQ(store.nodeCount, 8u);
    const PrefixCase cases[] = {
        {"kot", 3, 3}, {"kos", 4, 3},  {"ko", 2, 2}, {"kota", 3, 3}, {"kx", 1, 1}, {"k", 1, 1},
        {"al", 6, 2},  {"ala", 7, 3}, {"alak", 7, 3}, {"x", 0, 0},  {"", 0, 0},  {"o", 0, 0},
        {"t", 0, 0},   {"Z", 0, 0},   {"kotZ", 3, 3},
    };
    for (const PrefixCase& test : cases) {
        std::uint32_t matched = 99;
        EXPECT_EQ(findPrefix(store, test.word, matched), test.result) << test.word;
        EXPECT_EQ(matched, test.matchedLength) << test.word;
    }
}

TEST(Trie, FindPrefixInAnEmptyTrieMatchesNothing) {
    NodeStore store = builtTrie({});
    for (const char* word : {"a", "Z", ""}) {
        std::uint32_t matched = 99;
        EXPECT_EQ(findPrefix(store, word, matched), 0u) << word;
        EXPECT_EQ(matched, 0u) << word;
    }
}

// Random lists of the shapes that stress a walk resumed from the previous
// word: shared prefixes, prefixes of earlier words, duplicates, empty words.
std::vector<std::string> randomWords(std::mt19937& random, int count, std::size_t longest) {
    static const std::string letters = "abcab\xB9\xBF\xFFZ";
    std::vector<std::string> words;
    for (int k = 0; k < count; ++k) {
        // Few empty words: each is a root node of its own that every later walk passes.
        std::size_t length = random() % 200 == 0 ? 0 : std::uniform_int_distribution<std::size_t>(1, longest)(random);
        if (!words.empty() && random() % 4 == 0) {
            std::string previous = words.back();  // a prefix or an extension of the last word
            words.push_back(previous.substr(0, std::min(previous.size(), length)));
            if (random() % 2) words.back() += letters[random() % letters.size()];
            continue;
        }
        std::string word;
        for (std::size_t n = 0; n < length; ++n) word += letters[random() % letters.size()];
        words.push_back(word);
    }
    return words;
}

void expectNodesOf(const NodeStore& store, const ReferenceTrie& reference, const char* shape) {
    ASSERT_EQ(store.nodeCount, reference.nodes().size()) << shape;
    std::vector<NodeLinks> built = storedNodes(store);
    for (std::size_t k = 0; k < built.size(); ++k) ASSERT_EQ(built[k], reference.nodes()[k]) << shape << ", node " << k;
}

// Through the word table, where one builder inserts the whole list, keeping
// the path of the word before, the children's letters along it and the root
// list's nodes; and the plain insertion of the tests into a store of their
// own, word by word.
void expectSameTrie(const std::vector<std::string>& words, const char* shape) {
    ReferenceTrie reference;
    NodeStore plain;
    ASSERT_TRUE(initNodeStore(plain, 1));
    for (const std::string& word : words) {
        if (word.size() > 15) continue;  // the table leaves them out
        reference.insert(word);
        insertWord(plain, word.c_str());
    }
    NodeStore store = builtTrie(words);
    expectNodesOf(store, reference, shape);
    expectNodesOf(plain, reference, shape);

    std::uint32_t matched = 0;
    std::uint32_t expectedMatched = 0;
    for (const std::string& word : words) {
        std::string longer = word + "b";
        ASSERT_EQ(findPrefix(store, longer.c_str(), matched), reference.findPrefix(longer, expectedMatched)) << longer;
        ASSERT_EQ(matched, expectedMatched) << longer;
    }
}

TEST(Trie, TheFastInsertionBuildsTheTrieOfThePlainRules) {
    std::mt19937 random(5);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::string> words = randomWords(random, 8000, round % 3 == 0 ? 20 : 15);
        expectSameTrie(words, "unsorted");

        std::vector<std::string> sorted = words;
        std::sort(sorted.begin(), sorted.end());
        expectSameTrie(sorted, "sorted");

        std::vector<std::string> reversed(sorted.rbegin(), sorted.rend());
        expectSameTrie(reversed, "reverse sorted");

        std::vector<std::string> withPrefixes;
        for (const std::string& word : sorted)
            for (std::size_t length = word.size(); length > 0; --length) withPrefixes.push_back(word.substr(0, length));
        expectSameTrie(withPrefixes, "each word followed by its prefixes");

        // Words return to nodes left long before, whose children the builder
        // has to find again, behind root nodes of empty words.
        std::vector<std::string> interleaved;
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            interleaved.push_back(sorted[k]);
            interleaved.push_back(sorted[sorted.size() - 1 - k]);
            if (k % 50 == 0) interleaved.emplace_back();
        }
        expectSameTrie(interleaved, "sorted and reverse sorted words taking turns, empty words between");
    }
}

}  // namespace

/*
 * Builds small tries in two forms, runs stage 1 on a text, and checks whether nodes still hold
 * their initial values. ReferenceTrie keeps plain records in a vector while insertWord fills a
 * NodeStore, yet both take the same steps: findPrefix walks as far as the word matches, the
 * remaining letters become new nodes, and the last node is marked as a word end. Node 0 is a
 * placeholder, so a link of 0 ends a list, and node 1 heads the root list.
 */
#include "stage1_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "graph/node_store.h"
#include "graph/word_table.h"
#include "stages/window_paths.h"
#include "graph/trie_builder.h"
#include "stages/graph_file.h"
#include "stages/stages.h"

// The letter is printed in hex because it may be a NUL or another unprintable byte. The longest
// text has 57 characters, so it fits the buffer.
std::ostream& operator<<(std::ostream& out, const NodeLinks& node) {
    char text[80];
    std::snprintf(text, sizeof text, "{letter 0x%02X, end %d, next %u, child %u}", node.letter, node.isWordEnd,
                  node.nextSibling, node.firstChild);
    return out << text;
}

// Stops at nodeCount, so nodes that are reserved but not yet used are left out.
std::vector<NodeLinks> storedNodes(const NodeStore& store) {
    std::vector<NodeLinks> nodes;
    nodes.reserve(store.nodeCount);
    for (std::uint32_t k = 0; k < store.nodeCount; ++k) {
        const GraphNode& node = store[k];
        nodes.push_back({node.letter, node.isWordEnd, node.nextSibling, node.firstChild});
    }
    return nodes;
}

// The placeholder takes index 0, which gives the first inserted letter index 1, where the walks
// start.
ReferenceTrie::ReferenceTrie() : nodes_{{'Z', 0, 0, 0}} {}

std::uint32_t ReferenceTrie::findPrefix(const std::string& text, std::uint32_t& matchedLength) const {
    // Without a NUL, find returns npos and the whole text is kept.
    std::string word = text.substr(0, text.find('\0'));
    matchedLength = 0;
    // With only the placeholder there is no node 1 to read.
    if (nodes_.size() == 1) return 0;
    std::uint32_t result = 0;
    std::uint32_t current = 1;
    while (matchedLength < word.size() && current != 0) {
        if (nodes_[current].letter == static_cast<unsigned char>(word[matchedLength])) {
            result = current;
            ++matchedLength;
            current = nodes_[current].firstChild;
        } else {
            // A mismatch moves sideways and keeps result, so the walk returns the last node that
            // matched, not the one where it gave up.
            current = nodes_[current].nextSibling;
        }
    }
    return result;
}

// A word that is already there matches in full, so no node is added and only its end mark is set
// again. An empty word never matches, so each one adds a root node whose letter is NUL.
void ReferenceTrie::insert(const std::string& text) {
    std::string word = text.substr(0, text.find('\0'));
    std::uint32_t position = 0;
    std::uint32_t parent = findPrefix(word, position);
    if (parent == 0) {
        auto created = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({static_cast<unsigned char>(word.empty() ? '\0' : word[0]), 0, 0, 0});
        if (created != 1) {
            // The new node goes second, behind node 1: the first letters a, c, e added in that
            // order are linked a, e, c. Node 1 never moves, so it can stay the fixed start of
            // every walk.
            nodes_[created].nextSibling = nodes_[1].nextSibling;
            nodes_[1].nextSibling = created;
        }
        parent = created;
        position = 1;
    }
    for (; position < word.size(); ++position) {
        auto created = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({static_cast<unsigned char>(word[position]), 0, 0, 0});
        if (nodes_[parent].firstChild == 0) {
            nodes_[parent].firstChild = created;
        } else {
            // This reference is taken after the push_back above, which may move the vector's
            // elements and would leave an earlier reference dangling.
            NodeLinks& head = nodes_[nodes_[parent].firstChild];
            nodes_[created].nextSibling = head.nextSibling;
            head.nextSibling = created;
        }
        parent = created;
    }
    nodes_[parent].isWordEnd = 1;
}

std::uint32_t findPrefix(const NodeStore& store, const char* word, std::uint32_t& matchedLength) {
    matchedLength = 0;
    if (store.nodeCount == 1) return 0;
    // Letters are compared as unsigned bytes; a plain char above 0x7F could be negative and would
    // then never equal the stored letter.
    auto bytes = reinterpret_cast<const unsigned char*>(word);
    auto length = static_cast<std::uint32_t>(std::strlen(word));
    std::uint32_t result = 0;
    std::uint32_t current = 1;
    while (matchedLength < length && current != 0) {
        const GraphNode& node = store[current];
        if (node.letter == bytes[matchedLength]) {
            result = current;
            ++matchedLength;
            current = node.firstChild;
        } else {
            current = node.nextSibling;
        }
    }
    return result;
}

// The store must already hold node 0, so that the first letter added becomes node 1. On the same
// words it numbers and links its nodes as ReferenceTrie::insert does.
void insertWord(NodeStore& store, const char* text) {
    auto word = reinterpret_cast<const unsigned char*>(text);
    auto length = static_cast<std::uint32_t>(std::strlen(text));
    std::uint32_t position = 0;
    std::uint32_t parent = findPrefix(store, text, position);
    // Room for the worst case is taken once, before any node is linked: one node per letter, or a
    // single one for the empty word. The sum is formed in 64 bits so it cannot wrap. A failed
    // reservation fails the test and returns with the word not inserted.
    ASSERT_TRUE(reserveNodes(store, std::uint64_t{store.nodeCount} + std::max<std::uint32_t>(length, 1)));
    // Sets only the letter; the links and the end mark are expected to hold their initial zeros
    // already.
    auto added = [&store](unsigned char letter) {
        std::uint32_t created = store.nodeCount++;
        store[created].letter = letter;
        return created;
    };
    if (parent == 0) {
        // For an empty word this reads the terminating NUL, which becomes the letter of the new
        // node.
        parent = added(word[0]);
        if (parent != 1) {
            store[parent].nextSibling = store[1].nextSibling;
            store[1].nextSibling = parent;
        }
        position = 1;
    }
    for (; position < length; ++position) {
        std::uint32_t created = added(word[position]);
        GraphNode& above = store[parent];
        if (above.firstChild == 0) {
            above.firstChild = created;
        } else {
            store[created].nextSibling = store[above.firstChild].nextSibling;
            store[above.firstChild].nextSibling = created;
        }
        parent = created;
    }
    store[parent].isWordEnd = 1;
}

// The explicit length also copies what stands behind the NUL, so a comparison covers leftover
// bytes in a slot.
std::vector<std::string> tableSlots(const WordTable& table) {
    std::vector<std::string> slots;
    for (std::uint32_t k = 0; k < table.wordCount; ++k) slots.emplace_back(table[k].bytes, sizeof(WordSlot));
    return slots;
}

std::vector<std::string> tableWords(const WordTable& table) {
    std::vector<std::string> words;
    for (std::uint32_t k = 0; k < table.wordCount; ++k) words.emplace_back(table[k].bytes);
    return words;
}

// The failed expectations here do not stop the run. The result is that of the first step that
// failed, or 0.
Stage1Outcome runStage1On(const TemporaryFolder& folder, const std::string& text, const std::string& name) {
    writeText(folder.file(name + ".txt"), text);
    EXPECT_TRUE(allocateWorkBuffers());
    CapturedLogs logs;
    EXPECT_TRUE(setPath(pathText, folder.file(name + ".txt").string(), logs));
    EXPECT_TRUE(setPath(pathGraph, folder.file(name + ".nsk").string(), logs));
    Stage1Outcome outcome;
    outcome.result = buildTrie(pathText, outcome.words, outcome.trie, logs);
    // No graph is written after a failed build, so the earlier error code survives.
    if (outcome.result == 0) outcome.result = writeGraphFile(pathGraph, outcome.trie, logs);
    outcome.messages = logs.messages();
    outcome.errors = logs.errors();
    // A file that cannot be opened reads as empty bytes, so a run that wrote no graph normally
    // leaves this field empty.
    outcome.graph = readBytes(folder.file(name + ".nsk"));
    return outcome;
}

// The durations are fixed at 0 because the clock of CapturedLogs does not advance. The line about
// skipped words appears only when skipped is not 0.
std::string stage1Log(const std::string& progress, int chunks, const std::string& lastWord, std::uint32_t words,
                      std::uint32_t nodes, std::uint32_t skipped) {
    std::string log = progress;
    log += "Otwarto w 0 sekund\n";
    log += "W sumie " + std::to_string(chunks) + "\n";
    log += "Ostatnie slowo: " + lastWord + "\n";
    log += "Ilosc slow:" + std::to_string(words) + "\n";
    if (skipped != 0) log += "Pominalem " + std::to_string(skipped) + " slow dluzszych niz 15 znakow\n";
    log += "Robie DAWGA\n";
    log += "W sumie utworzylem " + std::to_string(nodes) + " wezlow w DAWGU\n";
    log += "Zrobilem DAWGA w 0 sekund\n";
    log += "*** Zapisuje DAWGa na dysk\n";
    log += "Zapisalem DAWGA w 0 sekund \n";
    return log;
}

// The last word gets its line end too, and an empty list gives an empty text.
std::string listText(const std::vector<std::string>& words, const std::string& lineEnd) {
    std::string text;
    for (const std::string& word : words) text += word + lineEnd;
    return text;
}

#ifndef _WIN32
// The pipe exists before the thread starts, so the caller can open it at once. The thread refers
// to bytes without copying them: the caller must keep them alive until it has joined the thread.
// piece must be above 0, or the loop would not advance.
std::thread feedPipe(const std::filesystem::path& path, const Bytes& bytes, std::size_t piece) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return std::thread([path, &bytes, piece] {
        // Opening a pipe for writing waits until a reader opens the other end, which is why this
        // happens in a thread of its own.
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return;
        // Without a buffer the pieces are not merged before they reach the pipe: 10 bytes in
        // pieces of 4 go out as 4, 4 and 2.
        std::setvbuf(out, nullptr, _IONBF, 0);
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            std::fwrite(bytes.data() + at, 1, std::min(piece, bytes.size() - at), out);
        std::fclose(out);
    });
}
#endif

namespace {

// A node that no stage has written, as the tests expect it field by field.
constexpr GraphNode freshNode{'Z', 0, PackedIndex(0), PackedIndex(0)};

bool linksAreFresh(const GraphNode& node) {
    return node.letter == freshNode.letter && node.isWordEnd == freshNode.isWordEnd &&
           node.nextSibling == freshNode.nextSibling && node.firstChild == freshNode.firstChild;
}

// A computed field reads as its initial value where the store has no array
// for it, or an array too short to hold the node; nodeKey and childLetterSum
// follow from height and subtreeKey.
template <class Field, class Value>
bool fieldIs(const Field& field, std::size_t index, Value initial) {
    // The size test comes first, so the element is read only when it exists.
    return index >= field.size() || field[index] == initial;
}

// The initial height is -1, not 0, so a leaf whose height has been computed no longer counts as
// fresh.
bool computedFieldsAreFresh(const NodeStore& store, std::size_t index) {
    return fieldIs(store.height, index, -1) && fieldIs(store.subtreeKey, index, 0u) && fieldIs(store.compactIndex, index, 0u) &&
           fieldIs(store.isLive, index, 0);
}

// Widens each field to one type, so that describe can print them with the same format whatever the
// array's element type.
template <class Field>
long long fieldOf(const Field& field, std::size_t index, long long initial) {
    return index < field.size() ? static_cast<long long>(field[index]) : initial;
}

std::string describe(const NodeStore& store, std::uint32_t index) {
    const GraphNode& node = store[index];
    char text[200];
    std::snprintf(text, sizeof text, "node %u: letter 0x%02X, end %d, next %u, child %u, subtree key %lld, compact index %lld, live %lld, height %lld",
                  index, node.letter, node.isWordEnd, std::uint32_t{node.nextSibling}, std::uint32_t{node.firstChild}, fieldOf(store.subtreeKey, index, 0),
                  fieldOf(store.compactIndex, index, 0), fieldOf(store.isLive, index, 0), fieldOf(store.height, index, -1));
    return text;
}

}  // namespace

void expectInitialFields(const NodeStore& store, std::uint32_t index) {
    EXPECT_TRUE(computedFieldsAreFresh(store, index)) << describe(store, index);
}

void expectInitialNode(const NodeStore& store, std::uint32_t index) {
    EXPECT_TRUE(linksAreFresh(store[index]) && computedFieldsAreFresh(store, index)) << describe(store, index);
}

std::size_t nodesNotInitialFrom(const NodeStore& store, std::size_t first) {
    std::size_t differing = 0;
    // Runs to the store's size, not to nodeCount, so nodes reserved beyond the used ones are
    // checked as well. Each differing node adds 1.
    for (std::size_t k = first; k < store.size(); ++k) differing += !(linksAreFresh(store[k]) && computedFieldsAreFresh(store, k));
    return differing;
}

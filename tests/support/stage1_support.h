// Shared by the graph and stage tests: the stored part of a node, a trie
// built the plain way for comparison, and one stage-1 run on a list given as text.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "graph/node_store.h"
#include "graph/word_table.h"
#include "test_support.h"

// The four fields a graph file keeps of a node.
struct NodeLinks {
    unsigned char letter;
    unsigned char isWordEnd;
    std::uint32_t nextSibling;
    std::uint32_t firstChild;
    bool operator==(const NodeLinks&) const = default;
};
std::ostream& operator<<(std::ostream& out, const NodeLinks& node);

// The fields of store[index] that a graph file does not fill, each
// expected at its initial value; expectInitialNode expects every field there.
void expectInitialFields(const NodeStore& store, std::uint32_t index);
void expectInitialNode(const NodeStore& store, std::uint32_t index);
// How many nodes of store from index first on are not as a fresh node.
std::size_t nodesNotInitialFrom(const NodeStore& store, std::size_t first);

// Nodes 0 to nodeCount - 1 of store.
std::vector<NodeLinks> storedNodes(const NodeStore& store);

// A trie built by the insertion rules as they read: every word walks from
// node 1, every new node is linked in after its list's head.
class ReferenceTrie {
public:
    ReferenceTrie();
    std::uint32_t findPrefix(const std::string& word, std::uint32_t& matchedLength) const;
    void insert(const std::string& word);
    const std::vector<NodeLinks>& nodes() const { return nodes_; }

private:
    std::vector<NodeLinks> nodes_;
};

// The last node of the longest prefix of word that store holds (0 when not
// even its first letter is there); matchedLength gets that prefix's length.
std::uint32_t findPrefix(const NodeStore& store, const char* word, std::uint32_t& matchedLength);

// Inserts one NUL-terminated word into store by the insertion rules as they
// read: the walk from node 1, each new node linked in after its list's head
// (node 1 heads the root list). For the tests that build a small trie in a
// store of their own.
void insertWord(NodeStore& store, const char* word);

// The words of a table, each as its whole 16-byte slot.
std::vector<std::string> tableSlots(const WordTable& table);
// The words of a table up to their NUL.
std::vector<std::string> tableWords(const WordTable& table);

struct Stage1Outcome {
    int result;
    std::string messages;
    std::string errors;
    Bytes graph;
    WordTable words;  // as stage 1 filled them
    NodeStore trie;
};

// Writes text as folder/name.txt and runs stage 1 into folder/name.nsk: its
// two steps, buildTrie and writeGraphFile, on tables the outcome keeps.
Stage1Outcome runStage1On(const TemporaryFolder& folder, const std::string& text, const std::string& name = "slowa");

// The whole message log of a stage-1 run that built and wrote its graph.
std::string stage1Log(const std::string& progress, int chunks, const std::string& lastWord, std::uint32_t words,
                      std::uint32_t nodes, std::uint32_t skipped = 0);

// The text of a list holding words, each followed by lineEnd.
std::string listText(const std::vector<std::string>& words, const std::string& lineEnd = "\n");

#ifndef _WIN32
// Creates a named pipe at path and starts a thread that writes bytes into it
// in pieces of the given size, so that a reader gets them cut anywhere.
// Windows has no named pipes in folders.
std::thread feedPipe(const std::filesystem::path& path, const Bytes& bytes, std::size_t piece);
#endif

// The word graph: one array of nodes addressed by 32-bit indices, where index
// 0 is the null link and node 1 heads the root list.
#pragma once

#include <cstdint>

#include "graph/growable_array.h"
#include "graph/huge_page_allocator.h"

// A node index kept in 4 bytes that need no alignment, read and written as a
// number: a record of them packs without padding, and no reference can be
// bound to one where it does not line up.
class PackedIndex {
public:
    PackedIndex() = default;
    constexpr explicit PackedIndex(std::uint32_t value) : packed_{value} {}
    constexpr operator std::uint32_t() const { return packed_.value; }
    constexpr PackedIndex& operator=(std::uint32_t value) {
        packed_.value = value;
        return *this;
    }

private:
#pragma pack(push, 1)
    struct Unaligned {
        std::uint32_t value;
    };
#pragma pack(pop)
    Unaligned packed_{0};
};
static_assert(sizeof(PackedIndex) == 4 && alignof(PackedIndex) == 1);

// What the trie is made of and the graph file holds. The store holds millions
// of them and a list's trie is the largest thing in memory while it is built,
// so a node takes its 10 bytes, unpadded.
struct GraphNode {
    unsigned char letter;     // a Windows-1250 byte; 'X' once found dead
    unsigned char isWordEnd;  // 1 when a word of the list ends here
    PackedIndex nextSibling;  // 0 ends the sibling list
    PackedIndex firstChild;   // 0 when no word continues past this node
};
static_assert(sizeof(GraphNode) == 10);

inline constexpr GraphNode initialGraphNode{'Z', 0, PackedIndex(0), PackedIndex(0)};

// The store holds this many nodes when nothing tells how many a trie needs,
// and grows when a list or a graph file needs more.
// A fuzz build starts it small (SLO_NODE_STORE_CAPACITY), so that an input
// costs no reset of 5,000,000 nodes and the growing is exercised too.
#ifndef SLO_NODE_STORE_CAPACITY
#define SLO_NODE_STORE_CAPACITY 5'000'000
#endif
constexpr std::uint32_t nodeStoreCapacity = SLO_NODE_STORE_CAPACITY;

// The nodes of one conversion's graph, owned by the step that fills them and
// handed on to the steps that read them.
//
// The fields the later steps compute stand in arrays of their own, indexed by
// node, each made by the step that first computes it and empty until then (a
// node then holds the field's initial value): the trie needs none of them,
// and each is made when memory that an earlier step needed is free again.
// nodeKey and childLetterSum follow from the others and are not kept.
class NodeStore : public GrowableArray<GraphNode> {
public:
    // Slots in use counting node 0: the index the next new node gets.
    std::uint32_t nodeCount = 0;

    LargeVector<std::int8_t> height;          // -1 until computed; at most 14
    LargeVector<std::uint32_t> subtreeKey;    // 0 until computed
    LargeVector<std::uint32_t> compactIndex;  // 0 while not placed
    LargeVector<unsigned char> isLive;        // 0 until found live

    // Back to the initial values of every computed field.
    void releaseComputedFields();
};

// Every node back to its initial values, nodeCount 1. The store keeps at
// least minimumNodes slots (node 0 at least), every one of them written, so
// a store no larger than the trie needs costs the least; false when that
// much memory cannot be had.
bool initNodeStore(NodeStore& store, std::uint32_t minimumNodes = nodeStoreCapacity);

// initNodeStore for a loader that writes nodes 0 to filledByCaller - 1 whole
// right afterwards: those are left to it, so that a large store is written
// once, not twice.
bool initNodeStoreAbove(NodeStore& store, std::uint32_t filledByCaller, std::uint32_t minimumNodes);

// Makes room for node indices below count, growing the store. New slots get
// the initial values. False when memory ran out.
bool reserveNodes(NodeStore& store, std::uint64_t count);

// Whether the loaded graph is one that stage 1 could have written: the
// stages that walk a graph read from disk check this first, so that no loop,
// recursion or index depends on unchecked file content.
#pragma once

#include <cstdint>

#include "graph/huge_page_allocator.h"
#include "graph/node_store.h"
#include "log/refusal.h"

// The first fault in the loaded graph, in the order of the checks below
// (none found: a graph stage 1 could have written). True when: the store holds at least node 0; every link is below nodeCount;
// node 0 has no links; every node from 2 on is reached exactly once from
// node 1 (no cycle, no shared list); every child has a larger index than its
// parent; no list member has a smaller index than its list's head; no path is
// deeper than 15 letters. Throws std::bad_alloc when its two byte arrays
// cannot be had: a graph is never called bad for want of memory.
GraphFault findGraphFault(const NodeStore& store);
inline bool isStage1Graph(const NodeStore& store) { return !findGraphFault(store).found(); }

// The part of isStage1Graph that looks at one node at a time, taken as a
// loader fills the store: every link below the node count, node 0 without
// links, every child above its parent, no node the target of two links and
// node 1 of none. What it leaves (every node reached, members not below
// their head and above their parent, the depth) is checked by the sweep
// that computes the signatures.
class LinkCheck {
public:
    // For a graph of `nodes` nodes, added from node 0 up. False when memory ran out.
    bool start(std::uint32_t nodes);

    // Nodes first to end - 1 as they stand in store, following the ones
    // added before.
    void add(const NodeStore& store, std::uint32_t first, std::uint32_t end);

    // Whether the graph loaded holds `count` nodes, each added once, in order.
    bool covers(std::uint32_t count) const { return nodes_ != 0 && count == nodes_ && added_ == nodes_ && !outOfTurn_; }

    // Whether the nodes added passed; meaningful when covers.
    bool passed() const { return !broken_ && !isTarget(1); }

private:
    bool isTarget(std::uint32_t node) const { return nodes_ > node && (targets_[node / 64] >> (node % 64) & 1) != 0; }

    std::uint32_t nodes_ = 0;
    std::uint64_t added_ = 0;  // nodes from 0 on
    bool outOfTurn_ = false;   // a node added out of order or beyond them
    bool broken_ = false;
    LargeVector<std::uint64_t> targets_;  // a bit a node: some link names it
};

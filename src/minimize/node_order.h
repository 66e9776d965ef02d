// The node indices 1 to nodeCount - 1 in ascending order of subtreeKey: nodes
// whose child lists may be identical stand next to each other.
#pragma once

#include <cstdint>
#include <span>

#include "graph/huge_page_allocator.h"
#include "graph/node_store.h"
#include "log/refusal.h"

// The order of one graph's nodes, kept beside its NodeStore by the stage
// that sorts or reads it.
using NodeOrder = LargeVector<std::uint32_t>;

// Room for nodeCount - 1 entries. False ("ZA MALO PAMIECI") when memory ran out.
bool allocateNodeOrder(const NodeStore& store, NodeOrder& nodeOrder, const ConversionLog& log);
void releaseNodeOrder(NodeOrder& nodeOrder);

// Fills nodeOrder and sorts it; equal keys stay in ascending node index, so
// every build of a list gives the same order on every platform.
void sortNodeOrder(const NodeStore& store, NodeOrder& nodeOrder, const ConversionLog& log);

// The first entry of nodeOrder that keeps it from holding every index from 1
// to nodeCount - 1 once, ascending by subtreeKey (none: an order file written
// for this graph).
OrderFault findOrderFault(const NodeStore& store, const NodeOrder& nodeOrder);
inline bool isOrderOfGraph(const NodeStore& store, const NodeOrder& nodeOrder) { return !findOrderFault(store, nodeOrder).found(); }

// findOrderFault taken block by block as a reader fills nodeOrder, on a graph
// whose keys are computed.
class OrderCheck {
public:
    // For nodeCount - 1 entries of store, which outlives the check. False
    // when memory ran out.
    bool start(const NodeStore& store);

    // The entries that follow the ones added before.
    void add(std::span<const std::uint32_t> entries);

    // The first fault of the entries added, as findOrderFault gives it, or
    // too few entries for the graph.
    OrderFault fault() const;
    bool passed() const { return !fault().found(); }

private:
    const NodeStore* store_ = nullptr;
    std::uint32_t nodes_ = 0;
    std::size_t added_ = 0;
    std::uint32_t previousKey_ = 0;
    OrderFault fault_;
    LargeVector<std::uint64_t> seen_;  // a bit a node
};

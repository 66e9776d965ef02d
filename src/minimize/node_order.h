// The node indices 1 to nodeCount - 1 in ascending order of subtreeKey: nodes
// whose child lists may be identical stand next to each other.
#pragma once

#include <cstdint>
#include <span>

#include "graph/huge_page_allocator.h"

extern LargeVector<std::uint32_t> nodeOrder;

// Room for nodeCount - 1 entries. False ("ZA MALO PAMIECI") when memory ran out.
bool allocateNodeOrder();
void releaseNodeOrder();

// qsort-style comparison of two nodeOrder entries by the subtreeKey of their nodes.
int compareSubtreeKeys(const void* first, const void* second);

// Fills nodeOrder and sorts it; equal keys stay in ascending node index, so
// every build of a list gives the same order on every platform.
void sortNodeOrder();

// Whether nodeOrder holds every index from 1 to nodeCount - 1 once, ascending
// by subtreeKey: an order file written for this graph.
bool isOrderOfGraph();

// isOrderOfGraph taken block by block as a reader fills nodeOrder, on a graph
// whose keys are computed.
class OrderCheck {
public:
    // For nodeCount - 1 entries. False when memory ran out.
    bool start();

    // The entries that follow the ones added before.
    void add(std::span<const std::uint32_t> entries);

    // Whether the entries added are every index from 1 to nodeCount - 1 once,
    // ascending by subtreeKey.
    bool passed() const { return !broken_ && added_ == std::size_t{nodes_} - 1; }

private:
    std::uint32_t nodes_ = 0;
    std::size_t added_ = 0;
    std::uint32_t previousKey_ = 0;
    bool broken_ = false;
    LargeVector<std::uint64_t> seen_;  // a bit a node
};

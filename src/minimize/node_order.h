// The node indices 1 to nodeCount - 1 in ascending order of subtreeKey: nodes
// whose child lists may be identical stand next to each other.
#pragma once

#include <cstdint>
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

// Merging identical child lists inside windows of equal subtreeKey, then
// marking the nodes that can no longer be reached as dead.
#pragma once

#include <cstdint>
#include "graph/huge_page_allocator.h"

// For the head of a child list found identical to an earlier one: the head of
// the list that takes its place; 0 otherwise. canMerge and setReplacement
// work on it; mergeAndPrune, which has one parent per list to point
// elsewhere, needs no such map.
extern LargeVector<std::uint32_t> replacement;

// 1 + the number of nodes reachable from node 1, after mergeAndPrune.
extern std::uint32_t liveCount;

// The whole step, on a graph that passed isStage1Graph with its signatures
// computed, every compactIndex 0, and nodeOrder ascending by subtreeKey. False
// ("ZA MALO PAMIECI") when memory ran out; the graph is then not merged.
bool mergeAndPrune();

bool canMerge(std::uint32_t first, std::uint32_t second);
bool sameChildLists(std::uint32_t first, std::uint32_t second);
void setReplacement(std::uint32_t kept, std::uint32_t replaced);
void markLive(std::uint32_t node);

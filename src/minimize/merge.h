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

enum class MergeResult {
    merged,
    outOfMemory,  // after "ZA MALO PAMIECI"; the graph is not merged
    tooManyLive,  // more than liveLimit live nodes; the run stopped once that was known
};

// The whole step, on a graph that passed isStage1Graph with its signatures
// computed, every compactIndex 0, and nodeOrder ascending by subtreeKey.
// Every distinct child list keeps one live copy, so once they are known the
// run stops when they alone would make liveCount more than liveLimit,
// before any window is scanned; otherwise the liveness walk stops at the
// first live node past the limit, the dead unmarked.
// leastLive, when given, gets the live nodes the distinct lists alone make
// when they are too many.
MergeResult mergeAndPrune(std::uint32_t liveLimit = UINT32_MAX, std::uint64_t* leastLive = nullptr);

bool canMerge(std::uint32_t first, std::uint32_t second);
bool sameChildLists(std::uint32_t first, std::uint32_t second);
void setReplacement(std::uint32_t kept, std::uint32_t replaced);
void markLive(std::uint32_t node);
// markLive that stops, false, once liveCount passes liveLimit.
bool markLiveUpTo(std::uint32_t node, std::uint32_t liveLimit);

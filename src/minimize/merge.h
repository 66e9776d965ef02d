// Merging identical child lists inside windows of equal subtreeKey, then
// marking the nodes that can no longer be reached as dead.
#pragma once

#include <cstdint>

#include "graph/node_store.h"
#include "log/conversion_log.h"
#include "minimize/node_order.h"

enum class MergeResult {
    merged,
    outOfMemory,  // after "ZA MALO PAMIECI"; the graph is not merged
    tooManyLive,  // more than liveLimit live nodes; the run stopped once that was known
};

// The whole step, on a graph that passed isStage1Graph with its signatures
// computed, every compactIndex 0, and nodeOrder ascending by subtreeKey;
// liveCount gets 1 + the number of nodes reachable from node 1. The keys'
// memory becomes compactIndex (all 0 afterwards) and isLive is made: the
// store holds no subtreeKey after it. Every
// distinct child list keeps one live copy, so once they are known the run
// stops when they alone would make liveCount more than liveLimit, before any
// window is scanned; otherwise the liveness walk stops at the first live
// node past the limit, the dead unmarked.
// leastLive, when given, gets the live nodes the distinct lists alone make
// when they are too many.
MergeResult mergeAndPrune(NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t& liveCount, const ConversionLog& log,
                          std::uint32_t liveLimit = UINT32_MAX, std::uint64_t* leastLive = nullptr);

// Marks node and everything it reaches live, counting each in liveCount;
// makes isLive when the store has none.
void markLive(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount);
// markLive that stops, false, once liveCount passes liveLimit.
bool markLiveUpTo(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount, std::uint32_t liveLimit);

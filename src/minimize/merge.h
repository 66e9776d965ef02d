// Merging identical child lists inside windows of equal subtreeKey, then
// marking the nodes that can no longer be reached as dead.
#pragma once

#include <cstdint>

#include "graph/node_store.h"
#include "minimize/node_order.h"

// The whole step, on a graph that passed isStage1Graph with its signatures
// computed, every compactIndex 0, and nodeOrder ascending by subtreeKey;
// liveCount gets 1 + the number of nodes reachable from node 1. False
// ("ZA MALO PAMIECI") when memory ran out; the graph is then not merged.
bool mergeAndPrune(NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t& liveCount);

// Marks node and everything it reaches live, counting each in liveCount.
void markLive(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount);

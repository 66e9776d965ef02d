// The live graph as one dense array: every sibling list on consecutive
// positions, its last record flagged, each node naming its child list by the
// position of the list's first record. Position 0 is the sentinel.
#pragma once

#include <cstdint>

#include "graph/huge_page_allocator.h"
#include "graph/node_store.h"
#include "log/conversion_log.h"

struct CompactNode {
    unsigned char letter;
    std::int32_t isWordEnd;
    std::int32_t isLastSibling;
    std::uint32_t childPosition;  // 0 when the node has no children
};

// Position 0 of every layout: a last sibling Z without children, which no
// child position names.
constexpr CompactNode sentinelNode{'Z', 0, 1, 0};

constexpr std::uint32_t compactGraphCapacity = 2'000'000;

// The layout of one merged graph, made from its NodeStore and handed on to
// the dictionary file.
using CompactGraph = LargeVector<CompactNode>;

// Whether a live graph of liveCount fits: positions 0 to liveCount + 1 below 2,000,000.
bool compactGraphFits(std::uint32_t liveCount);
// The largest liveCount that fits.
constexpr std::uint32_t largestLiveCount = compactGraphCapacity - 2;

// Lays the live nodes of store out in compact, positions 0 to liveCount + 1.
// Expects the store as mergeAndPrune leaves it, with its liveCount, and
// compactGraphFits; each placed node's compactIndex is set.
void buildCompactGraph(NodeStore& store, std::uint32_t liveCount, CompactGraph& compact, const ConversionLog& log);

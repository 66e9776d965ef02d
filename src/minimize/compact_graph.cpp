#include "minimize/compact_graph.h"

#include <cstdio>

#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "minimize/merge.h"

std::array<CompactNode, compactGraphCapacity> CompactGraph;

bool compactGraphFits() { return std::uint64_t{liveCount} + 1 < compactGraphCapacity; }

namespace {

constexpr std::uint32_t listedLines = 99;
constexpr std::uint32_t prefetchDistance = 16;

// Until the child pass, a record's childPosition names the node placed
// there; returns the position after the last record placed.
std::uint32_t placeLists() {
    std::uint32_t position = 1;
    for (std::uint32_t node = 1; node < nodeCount; ++node) {
        // A list's members lie all over the store: ask early for the second.
        if (node + prefetchDistance < nodeCount) {
            const GraphNode& ahead = NodeStore[node + prefetchDistance];
            if (ahead.isLive != 0 && ahead.compactIndex == 0) __builtin_prefetch(&NodeStore[ahead.nextSibling]);
        }
        if (NodeStore[node].isLive == 0 || NodeStore[node].compactIndex != 0) continue;
        CompactGraph[position] = {NodeStore[node].letter, NodeStore[node].isWordEnd, 1, node};
        NodeStore[node].compactIndex = position;
        for (std::uint32_t sibling = NodeStore[node].nextSibling; sibling != 0; sibling = NodeStore[sibling].nextSibling) {
            CompactGraph[position].isLastSibling = 0;
            ++position;
            CompactGraph[position] = {NodeStore[sibling].letter, NodeStore[sibling].isWordEnd, 1, sibling};
            NodeStore[sibling].compactIndex = position;
        }
        ++position;
    }
    return position;
}

// The child pass goes by position rather than by node, the records lying
// in order where the nodes lie all over the store. Its listing still shows
// each record as a pass over the live nodes in index order would have left
// it after its count-th node: the record at position count has its child
// position only when its node is among those first count live nodes.
void listChildPositions(const std::uint32_t (&placedNode)[listedLines + 1]) {
    std::uint32_t count = 0;
    for (std::uint32_t node = 1; node < nodeCount && count < listedLines; ++node) {
        if (NodeStore[node].isLive == 0) continue;
        ++count;
        const CompactNode& shown = CompactGraph[count];
        const std::uint32_t childPosition = placedNode[count] <= node ? shown.childPosition : 0;
        std::snprintf(readBuffer, scratchBufferSize, "WZ: %u)syn %u %c  kon %d ost %d", count, childPosition, shown.letter,
                      shown.isWordEnd, shown.isLastSibling);
        logLine(readBuffer);
    }
}

}  // namespace

void buildCompactGraph() {
    logLine("   Przepisuje DAWG->kDAWG");
    for (std::uint32_t position = 0; position < liveCount; ++position) CompactGraph[position] = sentinelNode;
    CompactGraph[liveCount] = CompactNode{};
    CompactGraph[liveCount + 1] = CompactNode{};

    // Dead nodes are told by the liveness walk, not by their letter: a live
    // node may well hold the byte 'X'.
    const std::uint32_t placedEnd = placeLists();
    std::uint32_t placedNode[listedLines + 1] = {};
    for (std::uint32_t position = 1; position < placedEnd && position <= listedLines; ++position)
        placedNode[position] = CompactGraph[position].childPosition;
    for (std::uint32_t position = 1; position < placedEnd; ++position) {
        // Ask early for the node, and once it has come, for its child list's head.
        if (position + 2 * prefetchDistance < placedEnd)
            __builtin_prefetch(&NodeStore[CompactGraph[position + 2 * prefetchDistance].childPosition]);
        if (position + prefetchDistance < placedEnd)
            __builtin_prefetch(&NodeStore[NodeStore[CompactGraph[position + prefetchDistance].childPosition].firstChild]);
        CompactNode& record = CompactGraph[position];
        record.childPosition = NodeStore[NodeStore[record.childPosition].firstChild].compactIndex;
    }
    listChildPositions(placedNode);
    logLine("   Przepisalem DAWG->kDAWG");
}

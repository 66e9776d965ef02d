#include "minimize/compact_graph.h"

#include <cstdio>

#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "minimize/merge.h"

std::array<CompactNode, compactGraphCapacity> CompactGraph;

bool compactGraphFits() { return std::uint64_t{liveCount} + 1 < compactGraphCapacity; }

void buildCompactGraph() {
    logLine("   Przepisuje DAWG->kDAWG");
    for (std::uint32_t position = 0; position < liveCount; ++position) CompactGraph[position] = sentinelNode;
    CompactGraph[liveCount] = CompactNode{};
    CompactGraph[liveCount + 1] = CompactNode{};

    // Dead nodes are told by the liveness walk, not by their letter: a live
    // node may well hold the byte 'X'.
    std::uint32_t position = 1;
    for (std::uint32_t node = 1; node < nodeCount; ++node) {
        if (NodeStore[node].isLive == 0 || NodeStore[node].compactIndex != 0) continue;
        CompactGraph[position] = {NodeStore[node].letter, NodeStore[node].isWordEnd, 1, 0};
        NodeStore[node].compactIndex = position;
        for (std::uint32_t sibling = NodeStore[node].nextSibling; sibling != 0; sibling = NodeStore[sibling].nextSibling) {
            CompactGraph[position].isLastSibling = 0;
            ++position;
            CompactGraph[position] = {NodeStore[sibling].letter, NodeStore[sibling].isWordEnd, 1, 0};
            NodeStore[sibling].compactIndex = position;
        }
        ++position;
    }

    std::uint32_t count = 0;
    for (std::uint32_t node = 1; node < nodeCount; ++node) {
        if (NodeStore[node].isLive == 0) continue;
        CompactGraph[NodeStore[node].compactIndex].childPosition = NodeStore[NodeStore[node].firstChild].compactIndex;
        ++count;
        if (count < 100) {
            const CompactNode& shown = CompactGraph[count];
            std::snprintf(readBuffer, scratchBufferSize, "WZ: %u)syn %u %c  kon %d ost %d", count, shown.childPosition, shown.letter,
                          shown.isWordEnd, shown.isLastSibling);
            logLine(readBuffer);
        }
    }
    logLine("   Przepisalem DAWG->kDAWG");
}

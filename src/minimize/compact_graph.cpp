#include "minimize/compact_graph.h"

#include <cstdio>

#include "graph/node_store.h"
#include "log/message_log.h"

bool compactGraphFits(std::uint32_t liveCount) { return std::uint64_t{liveCount} + 1 < compactGraphCapacity; }

namespace {

constexpr std::uint32_t listedLines = 99;
constexpr std::uint32_t prefetchDistance = 16;

// Until the child pass, a record's childPosition names the node placed
// there; returns the position after the last record placed.
std::uint32_t placeLists(NodeStore& store, CompactGraph& compact) {
    const unsigned char* live = store.isLive.data();
    std::uint32_t* placed = store.compactIndex.data();
    std::uint32_t position = 1;
    for (std::uint32_t node = 1; node < store.nodeCount; ++node) {
        // A list's members lie all over the store: ask early for the second.
        if (node + prefetchDistance < store.nodeCount) {
            const std::uint32_t ahead = node + prefetchDistance;
            if (live[ahead] != 0 && placed[ahead] == 0) {
                __builtin_prefetch(&store[store[ahead].nextSibling]);
                __builtin_prefetch(&placed[store[ahead].nextSibling]);
            }
        }
        if (live[node] == 0 || placed[node] != 0) continue;
        compact[position] = {store[node].letter, store[node].isWordEnd, 1, node};
        placed[node] = position;
        for (std::uint32_t sibling = store[node].nextSibling; sibling != 0; sibling = store[sibling].nextSibling) {
            compact[position].isLastSibling = 0;
            ++position;
            compact[position] = {store[sibling].letter, store[sibling].isWordEnd, 1, sibling};
            placed[sibling] = position;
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
void listChildPositions(const NodeStore& store, const CompactGraph& compact, const std::uint32_t (&placedNode)[listedLines + 1],
                        const ConversionLog& log) {
    std::uint32_t count = 0;
    for (std::uint32_t node = 1; node < store.nodeCount && count < listedLines; ++node) {
        if (store.isLive[node] == 0) continue;
        ++count;
        const CompactNode& shown = compact[count];
        const std::uint32_t childPosition = placedNode[count] <= node ? shown.childPosition : 0;
        logLineFormatted(log, "WZ: %u)syn %u %c  kon %d ost %d", count, childPosition, shown.letter, shown.isWordEnd, shown.isLastSibling);
    }
}

}  // namespace

void buildCompactGraph(NodeStore& store, std::uint32_t liveCount, CompactGraph& compact, const ConversionLog& log) {
    logLine(log, "   Przepisuje DAWG->kDAWG");
    compact.assign(std::size_t{liveCount} + 2, sentinelNode);
    compact[liveCount] = CompactNode{};
    compact[liveCount + 1] = CompactNode{};

    // Dead nodes are told by the liveness walk, not by their letter: a live
    // node may well hold the byte 'X'.
    const std::uint32_t placedEnd = placeLists(store, compact);
    std::uint32_t placedNode[listedLines + 1] = {};
    for (std::uint32_t position = 1; position < placedEnd && position <= listedLines; ++position)
        placedNode[position] = compact[position].childPosition;
    for (std::uint32_t position = 1; position < placedEnd; ++position) {
        // Ask early for the node, and once it has come, for its child list's head.
        if (position + 2 * prefetchDistance < placedEnd)
            __builtin_prefetch(&store[compact[position + 2 * prefetchDistance].childPosition]);
        if (position + prefetchDistance < placedEnd)
            __builtin_prefetch(&store.compactIndex[store[compact[position + prefetchDistance].childPosition].firstChild]);
        CompactNode& record = compact[position];
        record.childPosition = store.compactIndex[store[record.childPosition].firstChild];
    }
    listChildPositions(store, compact, placedNode, log);
    logLine(log, "   Przepisalem DAWG->kDAWG");
}

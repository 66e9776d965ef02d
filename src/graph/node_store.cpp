/*
 * Sizes and resets the node array. Growing and resetting both resize first and then write
 * initialGraphNode, because resize leaves new records unfilled.
 */
#include "graph/node_store.h"

#include <algorithm>

namespace {

// Node indices are 32-bit and 0xFFFFFFFF is never a node.
constexpr std::uint64_t largestStore = 0xFFFFFFFFu;

}  // namespace

bool reserveNodes(NodeStore& store, std::uint64_t count) {
    if (count <= store.size()) return true;
    if (count > largestStore) return false;
    std::size_t old = store.size();
    // Growing by at least a quarter keeps resizes rare: with 4,000,000 slots, a request for
    // 4,000,001 gives 5,000,000.
    std::uint64_t grown = std::max<std::uint64_t>(count, old + old / 4);
    grown = std::min(grown, largestStore);
    if (!store.resize(grown)) return false;
    PagesFaultedIn faulting = store.faultInMeanwhile(old, grown);
    std::fill(store.data() + old, store.data() + grown, initialGraphNode);
    return true;
}

void NodeStore::releaseComputedFields() {
    // Moved from, as assigning {} would keep the memory.
    height = LargeVector<std::int8_t>();
    subtreeKey = LargeVector<std::uint32_t>();
    compactIndex = LargeVector<std::uint32_t>();
    isLive = LargeVector<unsigned char>();
}

bool initNodeStoreAbove(NodeStore& store, std::uint32_t filledByCaller, std::uint32_t minimumNodes) {
    store.releaseComputedFields();
    std::size_t wanted = std::max<std::size_t>(minimumNodes, 1);
    // On failure the nodes and nodeCount are unchanged, but the computed fields are already gone.
    // A larger store is not shrunk.
    if (store.size() < wanted && !store.resize(wanted)) return false;
    // Slots below from keep their old content until the caller writes them.
    std::size_t from = std::min<std::size_t>(filledByCaller, store.size());
    PagesFaultedIn faulting = store.faultInMeanwhile(from, store.size());
    std::fill(store.data() + from, store.data() + store.size(), initialGraphNode);
    store.nodeCount = 1;
    return true;
}

bool initNodeStore(NodeStore& store, std::uint32_t minimumNodes) { return initNodeStoreAbove(store, 0, minimumNodes); }

#include "graph/node_store.h"

#include <algorithm>

GrowableArray<GraphNode> NodeStore;
std::uint32_t nodeCount = 0;

namespace {

// Node indices are 32-bit and 0xFFFFFFFF is never a node.
constexpr std::uint64_t largestStore = 0xFFFFFFFFu;

}  // namespace

bool reserveNodes(std::uint64_t count) {
    if (count <= NodeStore.size()) return true;
    if (count > largestStore) return false;
    std::size_t old = NodeStore.size();
    std::uint64_t grown = std::max<std::uint64_t>(count, old + old / 4);
    grown = std::min(grown, largestStore);
    if (!NodeStore.resize(grown)) return false;
    PagesFaultedIn faulting = NodeStore.faultInMeanwhile(old, grown);
    std::fill(NodeStore.data() + old, NodeStore.data() + grown, initialGraphNode);
    return true;
}

bool initNodeStoreAbove(std::uint32_t filledByCaller, std::uint32_t minimumNodes) {
    std::size_t wanted = std::max<std::size_t>(minimumNodes, 1);
    if (NodeStore.size() < wanted && !NodeStore.resize(wanted)) return false;
    std::size_t from = std::min<std::size_t>(filledByCaller, NodeStore.size());
    PagesFaultedIn faulting = NodeStore.faultInMeanwhile(from, NodeStore.size());
    std::fill(NodeStore.data() + from, NodeStore.data() + NodeStore.size(), initialGraphNode);
    nodeCount = 1;
    return true;
}

bool initNodeStore(std::uint32_t minimumNodes) { return initNodeStoreAbove(0, minimumNodes); }

/*
 * Sorts node indices by subtreeKey and checks that a given order is such a sorting. The order is
 * first allocated to its full size, then filled in place by a counting sort for small keys or a
 * stable comparison sort for large ones, both leaving equal keys in index order. The same rules
 * are checked in two ways: over a finished order at once, or block by block with state carried
 * between blocks. Both sorting and checking read subtreeKey, so the keys must be computed first.
 */
#include "minimize/node_order.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "graph/node_store.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "platform/side_by_side.h"

bool allocateNodeOrder(const NodeStore& store, NodeOrder& nodeOrder, const ConversionLog& log) {
    try {
        nodeOrder.assign(store.nodeCount - 1, 0);
        return true;
    } catch (const std::bad_alloc&) {
        logOutOfMemory(log);
        return false;
    }
}

void releaseNodeOrder(NodeOrder& nodeOrder) {
    nodeOrder.clear();
    nodeOrder.shrink_to_fit();
}

namespace {

// Keys of a checked graph stay below 15 x 47879, so counting them beats a
// comparison sort; it also keeps equal keys in index order by itself. The
// nodes are counted and placed in two halves side by side: the lower half's
// nodes of a key go before the upper half's, the order one pass gives.
constexpr std::uint32_t countingLimit = 1u << 24;

struct NodeRange {
    std::uint32_t first, end;
};

// The nodes 1 to nodeCount - 1, in a lower and an upper half.
struct NodeHalves {
    NodeRange lower, upper;
};

// With 6 nodes middle is 3, so the halves are 1 to 2 and 3 to 5. With no node, or node 0 alone,
// both are empty.
NodeHalves halvesOfNodes(const NodeStore& store) {
    const std::uint32_t nodes = store.nodeCount > 1 ? store.nodeCount : 1;
    const std::uint32_t middle = 1 + (nodes - 1) / 2;
    return {{1, middle}, {middle, nodes}};
}

void countKeys(const NodeStore& store, NodeRange nodes, std::vector<std::uint32_t>& counts) {
    for (std::uint32_t node = nodes.first; node < nodes.end; ++node) ++counts[store.subtreeKey[node]];
}

// Each placement moves its key's start on by one, so nodes of equal key land in ascending index.
void placeNodes(const NodeStore& store, NodeRange nodes, std::vector<std::uint32_t>& starts, NodeOrder& nodeOrder) {
    for (std::uint32_t node = nodes.first; node < nodes.end; ++node) nodeOrder[starts[store.subtreeKey[node]]++] = node;
}

// Example: nodes 1 to 5 with keys 7, 3, 3, 7, 3. Key 3 starts at 0 for the lower half and 1 for
// the upper, key 7 at 3 and 4, giving the order 2, 3, 5, 1, 4. The slots of the two halves never
// overlap, so both can write to nodeOrder at once.
void sortByCounting(const NodeStore& store, std::uint32_t largestKey, NodeOrder& nodeOrder) {
    const NodeHalves halves = halvesOfNodes(store);
    std::vector<std::uint32_t> lowerStarts(std::size_t{largestKey} + 1, 0), upperStarts(std::size_t{largestKey} + 1, 0);
    runSideBySide([&] { countKeys(store, halves.lower, lowerStarts); }, [&] { countKeys(store, halves.upper, upperStarts); });
    std::uint32_t placed = 0;
    for (std::size_t key = 0; key <= largestKey; ++key) {
        // Both counts are read before the same entries are overwritten with start positions.
        std::uint32_t lowerCount = lowerStarts[key], upperCount = upperStarts[key];
        lowerStarts[key] = placed;
        upperStarts[key] = placed + lowerCount;
        placed += lowerCount + upperCount;
    }
    runSideBySide([&] { placeNodes(store, halves.lower, lowerStarts, nodeOrder); },
                  [&] { placeNodes(store, halves.upper, upperStarts, nodeOrder); });
}

std::uint32_t largestKeyOf(const NodeStore& store, NodeRange nodes) {
    std::uint32_t largest = 0;
    for (std::uint32_t node = nodes.first; node < nodes.end; ++node) largest = std::max(largest, store.subtreeKey[node]);
    return largest;
}

}  // namespace

// nodeOrder must already have its nodeCount - 1 entries: both branches assign by index and do not
// grow it.
void sortNodeOrder(const NodeStore& store, NodeOrder& nodeOrder, const ConversionLog& log) {
    logLine(log, "  Rozpoczynam sortowanie wezlow");
    long start = wallClockSeconds(log);
    const NodeHalves halves = halvesOfNodes(store);
    std::uint32_t lowerLargest = 0, upperLargest = 0;
    runSideBySide([&] { lowerLargest = largestKeyOf(store, halves.lower); }, [&] { upperLargest = largestKeyOf(store, halves.upper); });
    const std::uint32_t largestKey = std::max(lowerLargest, upperLargest);
    if (largestKey < countingLimit) {
        sortByCounting(store, largestKey, nodeOrder);
    } else {
        for (std::uint32_t entry = 0; entry + 1 < store.nodeCount; ++entry) nodeOrder[entry] = entry + 1;
        // The entries start in ascending index, which a stable sort keeps among equal keys.
        std::stable_sort(nodeOrder.begin(), nodeOrder.end(), [&store](std::uint32_t a, std::uint32_t b) {
            return store.subtreeKey[a] < store.subtreeKey[b];
        });
    }
    logTextFormatted(log, "   Zakonczylem sortowanie wezlow w %ld sekund\n", wallClockSeconds(log) - start);
}

// With the right length, every entry in range and none twice, each index must occur exactly once.
// A wrong length is tooFewEntries even when there are too many.
OrderFault findOrderFault(const NodeStore& store, const NodeOrder& nodeOrder) {
    using Kind = OrderFault::Kind;
    const std::uint32_t nodeCount = store.nodeCount;
    const std::uint64_t needed = nodeCount == 0 ? 0 : std::uint64_t{nodeCount} - 1;
    if (nodeOrder.size() != needed) return {Kind::tooFewEntries, 0, 0, nodeOrder.size(), needed};
    LargeVector<unsigned char> seen(store.nodeCount, 0);
    std::uint32_t previousKey = 0;
    const std::size_t ahead = 16;  // the keys lie all over the store: ask for them early
    for (std::size_t position = 0; position < nodeOrder.size(); ++position) {
        std::uint32_t node = nodeOrder[position];
        // The entry ahead has not been checked yet, so its range is tested before it is used as an
        // index.
        if (position + ahead < nodeOrder.size() && nodeOrder[position + ahead] < store.nodeCount)
            __builtin_prefetch(&store.subtreeKey[nodeOrder[position + ahead]]);
        // This comes first because seen and subtreeKey are indexed by node below.
        if (node == 0 || node >= nodeCount) return {Kind::nodeOutside, position, node, needed, needed};
        if (seen[node]) return {Kind::nodeTwice, position, node, needed, needed};
        seen[node] = 1;
        if (store.subtreeKey[node] < previousKey) return {Kind::keysDescend, position, node, needed, needed};
        previousKey = store.subtreeKey[node];
    }
    return {};
}

bool OrderCheck::start(const NodeStore& store) {
    store_ = &store;
    nodes_ = store.nodeCount;
    added_ = 0;
    previousKey_ = 0;
    fault_ = {};
    if (nodes_ == 0) fault_ = {OrderFault::Kind::tooFewEntries};
    try {
        // Rounded up to whole words: 65 nodes take 2.
        seen_.assign((std::size_t{nodes_} + 63) / 64, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// After a fault, further entries are only counted, so the first fault stays and fault() still
// knows the total.
void OrderCheck::add(std::span<const std::uint32_t> entries) {
    const std::uint64_t first = added_;
    added_ += entries.size();
    if (fault_.found()) return;
    const NodeStore& store = *store_;
    const std::size_t ahead = 16;  // as in findOrderFault
    for (std::size_t position = 0; position < entries.size(); ++position) {
        std::uint32_t node = entries[position];
        if (position + ahead < entries.size() && entries[position + ahead] < nodes_)
            __builtin_prefetch(&store.subtreeKey[entries[position + ahead]]);
        std::uint64_t bit = std::uint64_t{1} << (node % 64);
        // The range test stands first, so seen_ and subtreeKey are not read for a node outside the
        // graph.
        if (node == 0 || node >= nodes_ || (seen_[node / 64] & bit) != 0 || store.subtreeKey[node] < previousKey_) {
            using Kind = OrderFault::Kind;
            Kind kind = node == 0 || node >= nodes_ ? Kind::nodeOutside
                        : (seen_[node / 64] & bit) != 0 ? Kind::nodeTwice
                                                        : Kind::keysDescend;
            // The position counts from the start of the whole order: entry 5 of a block that
            // follows 100 entries is 105.
            fault_ = {kind, first + position, node, 0, std::uint64_t{nodes_} - 1};
            return;
        }
        seen_[node / 64] |= bit;
        previousKey_ = store.subtreeKey[node];
    }
}

// A wrong total is reported only when no entry was at fault, so asking before the last block gives
// tooFewEntries.
OrderFault OrderCheck::fault() const {
    const std::uint64_t needed = nodes_ == 0 ? 0 : std::uint64_t{nodes_} - 1;
    OrderFault fault = fault_;
    if (!fault.found() && added_ != needed) fault = {OrderFault::Kind::tooFewEntries, 0, 0, added_, needed};
    fault.entries = added_;
    fault.needed = needed;
    return fault;
}

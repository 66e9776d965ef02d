/*
 * Recomputes the signature fields of a store's nodes straight from the child lists, as a yardstick
 * for the values a store already holds. Heights and child letter sums are independent of each
 * other, but both keys are formed from them, so the keys come last. The passes share one vector
 * indexed by node number, and a link of 0 means that no node follows.
 */
#include "reference_signatures.h"

#include <algorithm>

#include "graph/letter_code.h"

// Height and subtree key are read from the store's arrays, which must already cover nodeCount; the
// other two values are worked out by calls on the store.
std::vector<NodeSignature> signaturesOf(const NodeStore& store) {
    std::vector<NodeSignature> all;
    for (std::uint32_t node = 0; node < store.nodeCount; ++node)
        all.push_back({store.height[node], childLetterSum(store, node), store.subtreeKey[node], nodeKey(store, node)});
    return all;
}

void computeHeights(const NodeStore& store, std::vector<NodeSignature>& nodes, SignatureFigures& figures) {
    const std::uint32_t n = store.nodeCount;
    nodes.resize(n);
    figures.leaves = 0;
    std::fill(std::begin(figures.heightCounts), std::end(figures.heightCounts), 0);
    for (std::uint32_t node = 0; node < n; ++node) {
        if (store[node].firstChild == 0) {
            nodes[node].height = 0;
            ++figures.leaves;
        }
    }
    // Every child has a larger index than its parent, so one sweep from the
    // top index down sees each child list complete.
    for (std::uint32_t node = n; node-- > 0;) {
        if (store[node].firstChild == 0) continue;
        std::int32_t highest = 0;
        for (std::uint32_t child = store[node].firstChild; child != 0; child = store[child].nextSibling)
            highest = std::max(highest, nodes[child].height);
        // Children of heights 0 and 3 give 4; above a child that already stands at greatestHeight
        // the value no longer grows.
        nodes[node].height = std::min(highest + 1, greatestHeight);
    }
    for (std::uint32_t node = 0; node < n; ++node) {
        std::int32_t height = nodes[node].height;
        if (height >= 0 && height <= greatestHeight) ++figures.heightCounts[height];
    }
}

void computeChildLetterSums(const NodeStore& store, std::vector<NodeSignature>& nodes, SignatureFigures& figures) {
    figures.nodes = store.nodeCount;
    nodes.resize(figures.nodes);
    figures.letterSumTotal = 0;
    figures.largestLetterSum = 0;
    for (std::uint32_t node = 0; node < figures.nodes; ++node) {
        std::uint32_t sum = 0;
        for (std::uint32_t child = store[node].firstChild; child != 0; child = store[child].nextSibling)
            sum += static_cast<std::uint32_t>(letterCode(store[child].letter));
        nodes[node].childLetterSum = sum;
        figures.letterSumTotal += sum;
        figures.largestLetterSum = std::max(figures.largestLetterSum, sum);
    }
}

// Indexes nodes without resizing it, so the heights and sums must already be in the same vector.
void computeKeys(const NodeStore& store, std::vector<NodeSignature>& nodes) {
    for (std::uint32_t node = 0; node < store.nodeCount; ++node) {
        NodeSignature& current = nodes[node];
        current.subtreeKey = current.childLetterSum + static_cast<std::uint32_t>(current.height) * heightWeight;
        std::uint32_t wordEnd = store[node].isWordEnd != 0 ? 1 : 0;
        // The word-end flag is the lowest bit of the weighted factor and the letter code sits
        // above it: code 5 gives 11 at a word end and 10 elsewhere.
        current.nodeKey = (wordEnd + 2u * static_cast<std::uint32_t>(letterCode(store[node].letter))) * letterWeight + current.subtreeKey;
    }
}

SignatureFigures referenceSignatures(const NodeStore& store, std::vector<NodeSignature>& nodes) {
    SignatureFigures figures;
    computeHeights(store, nodes, figures);
    computeChildLetterSums(store, nodes, figures);
    computeKeys(store, nodes);
    return figures;
}

SignatureFigures referenceSignatures(NodeStore& store) {
    std::vector<NodeSignature> nodes;
    const SignatureFigures figures = referenceSignatures(store, nodes);
    store.height.assign(store.nodeCount, -1);
    store.subtreeKey.assign(store.nodeCount, 0);
    for (std::uint32_t node = 0; node < store.nodeCount; ++node) {
        // The cap in computeHeights keeps the value small enough for this narrowing.
        store.height[node] = static_cast<std::int8_t>(nodes[node].height);
        store.subtreeKey[node] = nodes[node].subtreeKey;
    }
    return figures;
}

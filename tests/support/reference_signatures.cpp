#include "reference_signatures.h"

#include <algorithm>

#include "graph/letter_code.h"

void computeHeights(NodeStore& store, SignatureFigures& figures) {
    const std::uint32_t n = store.nodeCount;
    figures.leaves = 0;
    std::fill(std::begin(figures.heightCounts), std::end(figures.heightCounts), 0);
    for (std::uint32_t node = 0; node < n; ++node) {
        if (store[node].firstChild == 0) {
            store[node].height = 0;
            ++figures.leaves;
        }
    }
    // Every child has a larger index than its parent, so one sweep from the
    // top index down sees each child list complete.
    for (std::uint32_t node = n; node-- > 0;) {
        GraphNode& parent = store[node];
        if (parent.firstChild == 0) continue;
        std::int32_t highest = 0;
        for (std::uint32_t child = parent.firstChild; child != 0; child = store[child].nextSibling)
            highest = std::max(highest, store[child].height);
        parent.height = std::min(highest + 1, greatestHeight);
    }
    for (std::uint32_t node = 0; node < n; ++node) {
        std::int32_t height = store[node].height;
        if (height >= 0 && height <= greatestHeight) ++figures.heightCounts[height];
    }
}

void computeChildLetterSums(NodeStore& store, SignatureFigures& figures) {
    figures.nodes = store.nodeCount;
    figures.letterSumTotal = 0;
    figures.largestLetterSum = 0;
    for (std::uint32_t node = 0; node < figures.nodes; ++node) {
        std::uint32_t sum = 0;
        for (std::uint32_t child = store[node].firstChild; child != 0; child = store[child].nextSibling)
            sum += static_cast<std::uint32_t>(letterCode(store[child].letter));
        store[node].childLetterSum = sum;
        figures.letterSumTotal += sum;
        figures.largestLetterSum = std::max(figures.largestLetterSum, sum);
    }
}

void computeKeys(NodeStore& store) {
    for (std::uint32_t node = 0; node < store.nodeCount; ++node) {
        GraphNode& current = store[node];
        current.subtreeKey = current.childLetterSum + static_cast<std::uint32_t>(current.height) * heightWeight;
        std::uint32_t wordEnd = current.isWordEnd != 0 ? 1 : 0;
        current.nodeKey = (wordEnd + 2u * static_cast<std::uint32_t>(letterCode(current.letter))) * letterWeight + current.subtreeKey;
    }
}

SignatureFigures referenceSignatures(NodeStore& store) {
    SignatureFigures figures;
    computeHeights(store, figures);
    computeChildLetterSums(store, figures);
    computeKeys(store);
    return figures;
}

// Signatures of what lies below each node: its height, the sum of its
// children's letter codes, and the two hash keys built from them. Equal
// child lists have equal signatures; the merge confirms equality itself.
#pragma once

#include <cstdint>

#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "log/conversion_log.h"

// nodeKey = (isWordEnd + 2 x letterCode) x letterWeight + subtreeKey, and
// subtreeKey = childLetterSum + height x heightWeight.
constexpr std::uint32_t letterWeight = 647;
constexpr std::uint32_t heightWeight = 47879;
constexpr std::int32_t greatestHeight = 14;

// nodeKey of a node with this record and subtreeKey.
inline std::uint32_t nodeKeyOf(const GraphNode& node, std::uint32_t subtreeKey) {
    const std::uint32_t wordEnd = node.isWordEnd != 0 ? 1 : 0;
    return (wordEnd + 2u * static_cast<std::uint32_t>(letterCode(node.letter))) * letterWeight + subtreeKey;
}

// The two fields that follow from the record, height and subtreeKey, on a
// store whose signatures are computed.
inline std::uint32_t nodeKey(const NodeStore& store, std::uint32_t node) { return nodeKeyOf(store[node], store.subtreeKey[node]); }
inline std::uint32_t childLetterSum(const NodeStore& store, std::uint32_t node) {
    return store.subtreeKey[node] - static_cast<std::uint32_t>(store.height[node]) * heightWeight;
}

// What the sweeps log, kept so that a later stage of the same run, which
// finds the signatures computed, logs the same lines without sweeping again.
struct SignatureFigures {
    std::uint32_t leaves = 0;
    std::uint32_t heightCounts[greatestHeight + 1] = {};
    std::uint32_t nodes = 0;
    std::uint32_t letterSumTotal = 0;
    std::uint32_t largestLetterSum = 0;
};

// Heights of every node (capped at 14), the sums of its children's letter
// codes and both keys, in one sweep, with the statistics lines, on a graph
// that passed isStage1Graph. Makes the store's height and subtreeKey
// (std::bad_alloc when memory runs out).
void computeSignatures(NodeStore& store, const ConversionLog& log, SignatureFigures* kept = nullptr);

// computeSignatures without its log lines, on a graph loaded through a
// LinkCheck that passed: false, the signatures unfinished, when the sweep
// finds the graph one that stage 1 could not have written (the rest of
// isStage1Graph).
bool computeCheckedSignatures(NodeStore& store, SignatureFigures& figures);

// The lines the three sweeps logged for figures, the keys taking keySeconds.
void logComputedSignatures(const SignatureFigures& figures, const ConversionLog& log, long keySeconds = 0);

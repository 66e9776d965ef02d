// The signatures as three plain sweeps, one field after the other, as they
// are defined: what the one sweep of the core must give, field by field and
// figure by figure.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/node_store.h"
#include "minimize/signatures.h"

// The four signature fields of one node, wherever the store keeps them.
struct NodeSignature {
    std::int32_t height = -1;
    std::uint32_t childLetterSum = 0, subtreeKey = 0, nodeKey = 0;
    bool operator==(const NodeSignature&) const = default;
};

// Those of every node of a store whose signatures are computed.
std::vector<NodeSignature> signaturesOf(const NodeStore& store);

// Heights of every node, capped at 14 (any graph whose children lie above
// their parents); fills the leaves and height counts of figures.
void computeHeights(const NodeStore& store, std::vector<NodeSignature>& nodes, SignatureFigures& figures);
// Child letter sums; fills the node count and the letter sum figures.
void computeChildLetterSums(const NodeStore& store, std::vector<NodeSignature>& nodes, SignatureFigures& figures);
// Both keys, from the heights and sums.
void computeKeys(const NodeStore& store, std::vector<NodeSignature>& nodes);

// The three in turn, into nodes.
SignatureFigures referenceSignatures(const NodeStore& store, std::vector<NodeSignature>& nodes);
// The three in turn, the results put in the store as the core keeps them.
SignatureFigures referenceSignatures(NodeStore& store);

// The signatures as three plain sweeps, one field after the other, as they
// are defined: what the one sweep of the core must give, field by field and
// figure by figure.
#pragma once

#include "graph/node_store.h"
#include "minimize/signatures.h"

// Heights of every node, capped at 14 (any graph whose children lie above
// their parents); fills the leaves and height counts of figures.
void computeHeights(NodeStore& store, SignatureFigures& figures);
// Child letter sums; fills the node count and the letter sum figures.
void computeChildLetterSums(NodeStore& store, SignatureFigures& figures);
// Both keys, from the heights and sums.
void computeKeys(NodeStore& store);

// The three in turn.
SignatureFigures referenceSignatures(NodeStore& store);

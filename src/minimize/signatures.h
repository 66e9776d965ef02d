// Signatures of what lies below each node: its height, the sum of its
// children's letter codes, and the two hash keys built from them. Equal
// child lists have equal signatures; the merge confirms equality itself.
#pragma once

#include <cstdint>

// nodeKey = (isWordEnd + 2 x letterCode) x letterWeight + subtreeKey, and
// subtreeKey = childLetterSum + height x heightWeight.
constexpr std::uint32_t letterWeight = 647;
constexpr std::uint32_t heightWeight = 47879;
constexpr std::int32_t greatestHeight = 14;

// Heights of every node, capped at 14, with the height statistics lines.
// Expects a graph that passed isStage1Graph.
void computeHeights();
void computeChildLetterSums();
void computeKeys();

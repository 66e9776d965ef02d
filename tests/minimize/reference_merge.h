// The windowed merge rendered plainly, step by step as it is defined: windows
// of consecutive order positions with one subtreeKey, at most 1001 each, every
// pair of a window compared in increasing positions with canMerge, which
// compares the two lists member by member. The fast merge of the core must
// decide exactly as this one does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/node_store.h"

// A node with every field the merge reads or writes, in one record.
struct ReferenceNode {
    unsigned char letter;
    unsigned char isWordEnd;
    std::uint32_t nextSibling, firstChild, subtreeKey, nodeKey;
    std::int32_t height;
    unsigned char isLive;
};

struct ReferenceResult {
    std::vector<ReferenceNode> nodes;  // the store after merging and pruning
    std::vector<std::uint32_t> replacement;
    std::vector<std::string> progress;  // the two lines of each window at a multiple of 100
    std::uint32_t merged = 0;
    std::uint32_t redirected = 0;
    std::uint32_t misplacedHeads = 0;  // lines "BLAD !!!"
    std::uint32_t liveCount = 0;
    std::uint32_t dead = 0;
};

// Takes the nodes 0 to n - 1 of a store with their signatures computed and
// the order of positions 0 to n - 2; n at least 2.
ReferenceResult referenceMerge(const NodeStore& store, const std::vector<std::uint32_t>& order);

// The whole log of one merge with the clock frozen: progress lines, merge
// count, redirect count, "BLAD !!!" lines, unreached and live nodes, dead nodes.
std::string mergeLogText(const std::vector<std::string>& progress, std::uint32_t merged, std::uint32_t redirected,
                         std::uint32_t misplacedHeads, std::uint32_t nodes, std::uint32_t live, std::uint32_t dead);

std::string referenceMergeLog(const ReferenceResult& result);

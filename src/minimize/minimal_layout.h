// The smallest dictionary the file format allows for the words of a trie, in
// place of stages 2 and 3. It holds the words as the game sees them, letter
// codes and not bytes: members of one list with the same code are one member
// (the bytes without a code all have code 0), so each game word is there
// once. Child lists are told apart by the letter codes, end flags and lists
// below of their members, in any order. Every distinct list is stored once,
// wherever it stands, the root list included; beyond that, a list that is a part of a larger one is laid
// out as the tail of the larger one's run, and its parents name the record
// where that tail begins (a "shared tail": such a child position is not the
// start of a run). Which list becomes whose tail is chosen largest lists
// first, each taking the smallest free list that holds it or, when none is
// free, moving lists already placed on (a bounded search).
#pragma once

#include <cstddef>
#include <vector>

#include "minimize/compact_graph.h"

struct MinimalLayoutReport {
    std::size_t distinctLists = 0;     // the root list included
    std::size_t wholeListRecords = 0;  // file records with each distinct list stored once, no tails
    std::size_t records = 0;           // file records of the layout, sentinel and two zero records included
    bool recordsExact = true;          // false: a refused layout needs at least that many records
    std::size_t sharedTails = 0;       // lists laid out as the tail of a larger one
};

enum class MinimalLayoutResult {
    done,
    noWords,      // the trie has no root list
    notATrie,     // the store does not hold a graph as stage 1 leaves it
    tooLarge,     // the layout needs positions from 2,000,000 on
    outOfMemory,
};

// Lays out the trie in store (as buildTrie or readGraphFile leaves
// it) as dictionary records from position 0: the sentinel, the root list's
// run from position 1, the other runs, and two zero records. The NodeStore
// is not changed. tooLarge, with report.records set and no records, when the
// layout would need more than positionLimit records; the work stops as soon
// as that is known, with report.records then the records it needs at least.
// A trie the trie builder has just built is one by construction (built),
// and is not checked as a loaded graph is.
enum class TrieSource { loaded, built };
MinimalLayoutResult buildMinimalLayout(const NodeStore& store, std::vector<CompactNode>& records, MinimalLayoutReport& report,
                                       std::size_t positionLimit = compactGraphCapacity, TrieSource source = TrieSource::loaded);

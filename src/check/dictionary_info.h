// What a dictionary file holds and whether the game can walk it: counts
// taken over the runs by dynamic programming, so that no crafted file (a
// cycle, a graph with vast numbers of paths) can make it loop or take long.
// Linear in the number of records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stages/dictionary_file.h"

struct DictionaryInfo {
    std::size_t records = 0;
    std::size_t trailingBytes = 0;      // an incomplete last record
    std::vector<std::string> problems;  // empty: well formed
    // Child positions that name a record inside a run, whose tail is the
    // child list ("shared tails", as --minimal writes them). Accepted; the
    // three stages never write them.
    std::size_t tailPositions = 0;
    // The rest is known only when the runs can be walked (walkable): every
    // position inside the file, every run ended, no cycle.
    bool walkable = false;
    // Words as the game sees them, each once. Members of a run with the same
    // letter code (two letters without a code, say) are one letter to the
    // game, so the file can hold a word in several paths, which paths
    // counts. Saturate at wordCountLimit.
    std::uint64_t words = 0;
    std::uint64_t paths = 0;
    // False when the paths are so entangled that telling their words apart
    // would take long (only a crafted file): words then holds paths.
    bool wordsCounted = false;
    std::uint64_t visits = 0;      // records a walk of every path passes; saturates too
    std::string rootLetters;       // letter codes of the root list, each once
    std::size_t longestWord = 0;   // in letters
    std::string longestExample;    // letter codes of one longest word
};

constexpr std::uint64_t wordCountLimit = std::uint64_t{1} << 62;

DictionaryInfo describeDictionary(const std::vector<DictionaryRecord>& records, std::size_t trailingBytes);

// The words of the list as read, 16 bytes a slot: at most 15 bytes of word
// and its NUL.
#pragma once

#include <cstdint>

#include "graph/growable_array.h"

struct WordSlot {
    char bytes[16];
};

constexpr std::uint32_t wordTableCapacity = 2'500'000;
constexpr std::uint32_t longestWord = 15;

extern GrowableArray<WordSlot> WordTable;

// Completed words, which is also the slot being filled.
extern std::uint32_t wordCount;
// Bytes already stored in the slot being filled.
extern std::uint32_t openWordLength;
// Words of more than 15 bytes, left out of the table.
extern std::uint32_t skippedLongWords;

// Empties the table for a new list. False when memory ran out.
bool resetWordTable();

// Makes sure the slot being filled exists and is clear. False when memory ran out.
bool prepareOpenSlot();

#include "graph/word_table.h"

#include <algorithm>
#include <cstring>

GrowableArray<WordSlot> WordTable;
std::uint32_t wordCount = 0;
std::uint32_t openWordLength = 0;
std::uint32_t skippedLongWords = 0;

bool prepareOpenSlot() {
    if (wordCount >= WordTable.size()) {
        std::size_t old = WordTable.size();
        std::size_t grown = std::max<std::size_t>(wordTableCapacity, old + old / 2);
        if (grown > 0xFFFFFFFFu || !WordTable.resize(grown)) return false;
    }
    std::memset(WordTable[wordCount].bytes, 0, sizeof(WordSlot));
    return true;
}

bool resetWordTable() {
    wordCount = 0;
    openWordLength = 0;
    skippedLongWords = 0;
    return prepareOpenSlot();
}

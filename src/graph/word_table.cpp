/*
 * Keeps a zeroed slot open at index wordCount, growing the table when words fill it.
 */
#include "graph/word_table.h"

#include <algorithm>
#include <cstring>

bool prepareOpenSlot(WordTable& words) {
    if (words.wordCount >= words.size()) {
        std::size_t old = words.size();
        // From empty this gives 2,500,000 slots; a full table of that size grows to 3,750,000.
        std::size_t grown = std::max<std::size_t>(wordTableCapacity, old + old / 2);
        if (grown > 0xFFFFFFFFu || !words.resize(grown)) return false;
    }
    std::memset(words[words.wordCount].bytes, 0, sizeof(WordSlot));
    return true;
}

bool reserveWordSlots(WordTable& words, std::size_t count) {
    if (count <= words.size()) return true;
    return count <= 0xFFFFFFFFu && words.resize(count);
}

bool resetWordTable(WordTable& words) {
    words.wordCount = 0;
    words.skippedLongWords = 0;
    // Needs wordCount already zero, so that slot 0 is the one cleared.
    return prepareOpenSlot(words);
}

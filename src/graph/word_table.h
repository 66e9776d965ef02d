// The words of the list as read, 16 bytes a slot: at most 15 bytes of word
// and its NUL.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "graph/growable_array.h"

struct WordSlot {
    char bytes[16];
};

constexpr std::uint32_t wordTableCapacity = 2'500'000;
constexpr std::uint32_t longestWord = 15;

// The words of one list, filled once, in order, by the step that reads it.
class WordTable : public GrowableArray<WordSlot> {
public:
    // Completed words, which is also the slot being filled.
    std::uint32_t wordCount = 0;
    // Words of more than 15 bytes, left out of the table.
    std::uint32_t skippedLongWords = 0;
};

// Empties the table for a new list. False when memory ran out.
bool resetWordTable(WordTable& words);

// Makes sure the slot being filled exists and is clear. False when memory ran out.
bool prepareOpenSlot(WordTable& words);

// Room for count words at once (a list's lines, known up front). False when
// memory ran out.
bool reserveWordSlots(WordTable& words, std::size_t count);

// The slot of a word of at most 15 bytes at the start of 16 readable bytes:
// one load, without the stall of reading back bytes just copied one by one.
inline WordSlot slotOf(const char* sixteenBytes, std::uint32_t length) {
    WordSlot slot{};
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t halves[2];
        std::memcpy(halves, sixteenBytes, sizeof halves);
        halves[0] &= length >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
        halves[1] &= length > 8 ? (std::uint64_t{1} << (8 * (length - 8))) - 1 : 0;
        std::memcpy(slot.bytes, halves, sizeof halves);
    } else {
        std::memcpy(slot.bytes, sixteenBytes, length);
    }
    return slot;
}

// A stored word's length up to its first NUL, as strlen gives it, read a
// slot at a time: the table is walked once per word in every pass.
inline std::uint32_t slotLength(const WordSlot& slot) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t halves[2];
        std::memcpy(halves, slot.bytes, sizeof halves);
        for (std::uint32_t half = 0; half < 2; ++half) {
            // The lowest byte flagged is the first zero byte.
            std::uint64_t zeros = (halves[half] - 0x0101010101010101u) & ~halves[half] & 0x8080808080808080u;
            if (zeros != 0) return half * 8 + static_cast<std::uint32_t>(std::countr_zero(zeros)) / 8;
        }
        return sizeof(WordSlot);
    } else {
        const void* end = std::memchr(slot.bytes, 0, sizeof(WordSlot));
        return end ? static_cast<std::uint32_t>(static_cast<const char*>(end) - slot.bytes) : sizeof(WordSlot);
    }
}

// How many first bytes two stored words of these lengths share.
inline std::uint32_t sharedPrefixLength(const WordSlot& one, std::uint32_t oneLength, const WordSlot& other,
                                        std::uint32_t otherLength) {
    std::uint32_t shared = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t first[2];
        std::uint64_t second[2];
        std::memcpy(first, one.bytes, sizeof first);
        std::memcpy(second, other.bytes, sizeof second);
        std::uint64_t differing = first[0] ^ second[0];
        shared = differing != 0 ? static_cast<std::uint32_t>(std::countr_zero(differing)) / 8
                                : 8 + static_cast<std::uint32_t>(std::countr_zero(first[1] ^ second[1])) / 8;
    } else {
        while (shared < sizeof(WordSlot) && one.bytes[shared] == other.bytes[shared]) ++shared;
    }
    return std::min({shared, oneLength, otherLength});
}

// Large blocks given back inside a RecycledLargeMemory are handed out again,
// their pages as they were written, and only there.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/large_memory.h"

namespace {

#ifdef __linux__
constexpr std::size_t granule = largeMemoryGranule;

// A mark at the start of each granule of a block.
void mark(void* block, std::size_t granules, char first) {
    for (std::size_t at = 0; at < granules; ++at) static_cast<char*>(block)[at * granule] = static_cast<char>(first + at);
}

TEST(RecycledLargeMemory, HandsOutTheWrittenPagesAgainPieceByPiece) {
    RecycledLargeMemory recycled;
    void* block = reserveLargeMemory(4 * granule);
    ASSERT_NE(block, nullptr);
    mark(block, 4, 'a');
    releaseLargeMemory(block, 4 * granule);

    // The front of the block, then the rest of it, each still holding its marks.
    char* front = static_cast<char*>(reserveLargeMemory(granule));
    char* rest = static_cast<char*>(reserveLargeMemory(3 * granule));
    EXPECT_EQ(front, block);
    EXPECT_EQ(rest, static_cast<char*>(block) + granule);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(front[0], 'a');
    EXPECT_EQ(rest[0], 'b');
    EXPECT_EQ(rest[2 * granule], 'd');

    // A block larger than anything kept grows the largest one kept.
    releaseLargeMemory(rest, 3 * granule);
    char* grown = static_cast<char*>(reserveLargeMemory(5 * granule));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 'b');
    EXPECT_EQ(grown[2 * granule], 'd');
    std::memset(grown + 3 * granule, 'x', 2 * granule);  // the new pages are there to write
    releaseLargeMemory(grown, 5 * granule);
    releaseLargeMemory(front, granule);
}

TEST(RecycledLargeMemory, AnInnerOneKeepsWhatTheOuterOneKeeps) {
    RecycledLargeMemory outer;
    void* block = nullptr;
    {
        RecycledLargeMemory inner;
        block = reserveLargeMemory(2 * granule);
        ASSERT_NE(block, nullptr);
        mark(block, 2, 'p');
        releaseLargeMemory(block, 2 * granule);
    }
    char* again = static_cast<char*>(reserveLargeMemory(2 * granule));
    EXPECT_EQ(again, block);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[granule], 'q');
    releaseLargeMemory(again, 2 * granule);
}

TEST(RecycledLargeMemory, OutsideOneABlockGivenBackIsGone) {
    void* block = reserveLargeMemory(granule);
    ASSERT_NE(block, nullptr);
    mark(block, 1, 'z');
    releaseLargeMemory(block, granule);
    char* fresh = static_cast<char*>(reserveLargeMemory(granule));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh[0], 0);  // fresh pages, whatever their address
    releaseLargeMemory(fresh, granule);
}

TEST(RecycledLargeMemory, AReservationRefusedStaysRefused) {
    RecycledLargeMemory recycled;
    void* block = reserveLargeMemory(granule);
    ASSERT_NE(block, nullptr);
    releaseLargeMemory(block, granule);
    largeMemoryRefusal = [] { return true; };
    EXPECT_EQ(reserveLargeMemory(granule), nullptr);
    largeMemoryRefusal = nullptr;
    void* kept = reserveLargeMemory(granule);
    EXPECT_EQ(kept, block);
    releaseLargeMemory(kept, granule);
}
#endif

}  // namespace

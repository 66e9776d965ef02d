// Pieces of work at once: all run, each on its own data, and a failure of
// any reaches the caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/side_by_side.h"

namespace {

// The two ranges join up, so the halves together hold 0 to 1,999,999 once each.
TEST(RunSideBySide, RunsBothToTheEnd) {
    // 64-bit sums: long has 32 bits on Windows.
    std::vector<std::int64_t> lower(1'000'000), upper(1'000'000);
    runSideBySide([&] { std::iota(lower.begin(), lower.end(), 0); }, [&] { std::iota(upper.begin(), upper.end(), 1'000'000); });
    EXPECT_EQ(lower.back(), 999'999);
    EXPECT_EQ(upper.front(), 1'000'000);
    // The type of the start value is the type the sum is kept in; the total is 1,999,999,000,000.
    EXPECT_EQ(std::accumulate(lower.begin(), lower.end(), std::int64_t{0}) + std::accumulate(upper.begin(), upper.end(), std::int64_t{0}),
              std::int64_t{1'999'999} * 2'000'000 / 2);
}

TEST(RunSideBySide, AFailureOfEitherReachesTheCaller) {
    bool secondRan = false;
    // The flag is a plain bool read after the call, so the exception may arrive only once the
    // second piece has ended.
    EXPECT_THROW(runSideBySide([] { throw std::runtime_error("first"); }, [&] { secondRan = true; }), std::runtime_error);
    EXPECT_TRUE(secondRan);  // the other piece is never cut short
    bool firstRan = false;
    EXPECT_THROW(runSideBySide([&] { firstRan = true; }, [] { throw std::length_error("second"); }), std::length_error);
    EXPECT_TRUE(firstRan);
    try {
        // When both fail, the first argument's exception counts, whichever is thrown earlier; a
        // length_error would pass the catch below and fail the test.
        runSideBySide([] { throw std::runtime_error("first"); }, [] { throw std::length_error("second"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "first");
    }
}

TEST(RunInPieces, RunsEachPieceOnceWhateverTheCount) {
    for (unsigned pieces : {0u, 1u, 2u, 3u, 8u, 33u}) {
        // Ints, because elements of a vector<bool> share bytes, and pieces running at once could
        // spoil each other's marks.
        std::vector<int> runs(pieces, 0);
        runInPieces(pieces, [&](unsigned piece) { ++runs[piece]; });
        EXPECT_EQ(runs, std::vector<int>(pieces, 1)) << pieces << " pieces";
    }
}

TEST(RunInPieces, TheFirstFailingPieceReachesTheCallerAfterAllRan) {
    std::vector<int> ran(5, 0);
    try {
        runInPieces(5, [&](unsigned piece) {
            // Marked before the throw, so that pieces 1 and 3 count as run too.
            ran[piece] = 1;
            if (piece == 1 || piece == 3) throw std::runtime_error("piece " + std::to_string(piece));
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "piece 1");
    }
    EXPECT_EQ(ran, std::vector<int>(5, 1));
}

}  // namespace

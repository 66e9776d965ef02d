// Two pieces of work at once: both run, each on its own data, and a failure
// of either reaches the caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "platform/side_by_side.h"

namespace {

TEST(RunSideBySide, RunsBothToTheEnd) {
    // 64-bit sums: long has 32 bits on Windows.
    std::vector<std::int64_t> lower(1'000'000), upper(1'000'000);
    runSideBySide([&] { std::iota(lower.begin(), lower.end(), 0); }, [&] { std::iota(upper.begin(), upper.end(), 1'000'000); });
    EXPECT_EQ(lower.back(), 999'999);
    EXPECT_EQ(upper.front(), 1'000'000);
    EXPECT_EQ(std::accumulate(lower.begin(), lower.end(), std::int64_t{0}) + std::accumulate(upper.begin(), upper.end(), std::int64_t{0}),
              std::int64_t{1'999'999} * 2'000'000 / 2);
}

TEST(RunSideBySide, AFailureOfEitherReachesTheCaller) {
    bool secondRan = false;
    EXPECT_THROW(runSideBySide([] { throw std::runtime_error("first"); }, [&] { secondRan = true; }), std::runtime_error);
    EXPECT_TRUE(secondRan);  // the other piece is never cut short
    bool firstRan = false;
    EXPECT_THROW(runSideBySide([&] { firstRan = true; }, [] { throw std::length_error("second"); }), std::length_error);
    EXPECT_TRUE(firstRan);
    try {
        runSideBySide([] { throw std::runtime_error("first"); }, [] { throw std::length_error("second"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "first");
    }
}

}  // namespace

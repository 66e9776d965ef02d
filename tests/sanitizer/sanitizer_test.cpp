// The large arrays are mapped memory, which AddressSanitizer does not watch
// by itself: the sanitizer build must still catch a write past their end.
#include <gtest/gtest.h>

#include "graph/huge_page_allocator.h"
#include "graph/node_store.h"

#if defined(__SANITIZE_ADDRESS__)
#define SLO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLO_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

#ifdef SLO_ADDRESS_SANITIZER
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// Through a volatile index, so that the compiler cannot see the overrun.
template <class Array>
void writeAt(Array& array, std::size_t index) {
    volatile std::size_t hidden = index;
    reinterpret_cast<volatile unsigned char*>(&array[hidden])[0] = 1;
}

TEST(SanitizedBuild, CatchesAWritePastTheNodeStore) {
    if (!sanitized) GTEST_SKIP() << "not a sanitizer build";
    NodeStore store;
    ASSERT_TRUE(initNodeStore(store));
    writeAt(store, store.size() - 1);
    EXPECT_DEATH(writeAt(store, store.size()), "AddressSanitizer");
    // Still caught after the store has grown.
    ASSERT_TRUE(reserveNodes(store, store.size() + 1));
    EXPECT_DEATH(writeAt(store, store.size()), "AddressSanitizer");
}

TEST(SanitizedBuild, CatchesAWritePastALargeVector) {
    if (!sanitized) GTEST_SKIP() << "not a sanitizer build";
    LargeVector<std::uint32_t> values(3'000'000, 0);  // mapped, not from the heap
    writeAt(values, values.size() - 1);
    EXPECT_DEATH(writeAt(values, values.size()), "AddressSanitizer");
}

}  // namespace

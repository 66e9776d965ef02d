// An allocator for the large per-stage arrays (node order, merge map, checks):
// blocks of several megabytes come from the platform's large memory (where it
// can, mapped with huge pages, since on millions of nodes the page faults of
// ordinary pages cost more than the work).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/large_memory.h"

template <class Value>
struct HugePageAllocator {
    using value_type = Value;

    HugePageAllocator() = default;
    template <class Other>
    HugePageAllocator(const HugePageAllocator<Other>&) {}

    static constexpr std::size_t mappedFrom = std::size_t{4} << 20;
    static std::size_t mappedSize(std::size_t count) { return largeMemorySize(count * sizeof(Value)); }

    Value* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(Value) / 2) throw std::bad_alloc();
        if (count * sizeof(Value) < mappedFrom) return std::allocator<Value>().allocate(count);
        void* memory = reserveLargeMemory(mappedSize(count));
        if (!memory) throw std::bad_alloc();
        markUnusable(static_cast<Value*>(memory) + count, mappedSize(count) - count * sizeof(Value));
        return static_cast<Value*>(memory);
    }

    void deallocate(Value* values, std::size_t count) {
        if (count * sizeof(Value) < mappedFrom) {
            std::allocator<Value>().deallocate(values, count);
        } else {
            markUsable(values, mappedSize(count));
            releaseLargeMemory(values, mappedSize(count));
        }
    }

    template <class Other>
    bool operator==(const HugePageAllocator<Other>&) const {
        return true;
    }
};

template <class Value>
using LargeVector = std::vector<Value, HugePageAllocator<Value>>;

// An allocator for the large per-stage arrays (node order, merge map, checks):
// blocks of several megabytes are mapped directly with huge pages, since on
// millions of nodes the page faults of ordinary pages cost more than the work.
#pragma once

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <class Value>
struct HugePageAllocator {
    using value_type = Value;

    HugePageAllocator() = default;
    template <class Other>
    HugePageAllocator(const HugePageAllocator<Other>&) {}

    static constexpr std::size_t mappedFrom = std::size_t{4} << 20;
    static constexpr std::size_t hugePage = std::size_t{2} << 20;

    static std::size_t mappedSize(std::size_t count) { return (count * sizeof(Value) + hugePage - 1) / hugePage * hugePage; }

    Value* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(Value) / 2) throw std::bad_alloc();
        if (count * sizeof(Value) < mappedFrom) return std::allocator<Value>().allocate(count);
        void* memory = ::mmap(nullptr, mappedSize(count), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        ::madvise(memory, mappedSize(count), MADV_HUGEPAGE);
        // Under AddressSanitizer the mapped tail is poisoned, so that an
        // access past the last value is caught.
        ASAN_POISON_MEMORY_REGION(static_cast<Value*>(memory) + count, mappedSize(count) - count * sizeof(Value));
        return static_cast<Value*>(memory);
    }

    void deallocate(Value* values, std::size_t count) {
        if (count * sizeof(Value) < mappedFrom) {
            std::allocator<Value>().deallocate(values, count);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(values, mappedSize(count));
            ::munmap(values, mappedSize(count));
        }
    }

    template <class Other>
    bool operator==(const HugePageAllocator<Other>&) const {
        return true;
    }
};

template <class Value>
using LargeVector = std::vector<Value, HugePageAllocator<Value>>;

// Large blocks of memory that grow: the node store and the stages' big
// arrays. On Linux they are mapped directly with huge pages and grow by
// remapping, so that growing never needs twice the size; elsewhere they come
// from the heap and grow by reallocation.
#pragma once

#include <cstddef>
#include <memory>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif

// The granule blocks are reserved in: a huge page.
inline constexpr std::size_t largeMemoryGranule = std::size_t{2} << 20;

// Whole granules holding bytes.
inline std::size_t largeMemorySize(std::size_t bytes) {
    return (bytes + largeMemoryGranule - 1) / largeMemoryGranule * largeMemoryGranule;
}

// A block of bytes (a multiple of largeMemoryGranule), not cleared; nullptr
// when memory ran out.
void* reserveLargeMemory(std::size_t bytes);

// The block moved or resized to newBytes, its first bytes kept; nullptr when
// memory ran out, the block then as it was.
void* growLargeMemory(void* block, std::size_t bytes, std::size_t newBytes);

void releaseLargeMemory(void* block, std::size_t bytes);

// While one lasts, the large blocks its thread gives back are kept rather
// than returned to the system, and the thread's next reservations take their
// pages: the system clears every fresh page before its first use, which on
// millions of nodes costs as much as the work on them, and a conversion's
// later steps need about the memory its earlier ones give back (the word
// table, gone once the trie is built, takes the signatures and the order).
// What is still kept at its end goes back then. One inside another adds
// nothing. Where large memory comes from the heap, it does nothing.
class RecycledLargeMemory {
public:
    RecycledLargeMemory();
    ~RecycledLargeMemory();
    RecycledLargeMemory(const RecycledLargeMemory&) = delete;
    RecycledLargeMemory& operator=(const RecycledLargeMemory&) = delete;

private:
    bool outermost_ = false;
};

// Asked before each reservation and growth, which fails when it answers
// true: tests make each of them fail in turn. Nothing else sets it.
inline bool (*largeMemoryRefusal)() = nullptr;
inline bool largeMemoryRefused() { return largeMemoryRefusal && largeMemoryRefusal(); }

// Faults in the pages of bytes [start, start + size) on another processor,
// from the end down, while the caller goes on to write them from the start:
// the first touch of fresh pages costs as much as the work on millions of
// nodes, and the other processor would otherwise sit idle. Only the pages are
// made present, their bytes are left alone, so it races with nothing the
// caller writes. The scope ends by waiting for the other processor. Where
// the system cannot (no such call, no thread to be had), it does nothing.
class PagesFaultedIn {
public:
    PagesFaultedIn(void* start, std::size_t size);
    ~PagesFaultedIn();
    PagesFaultedIn(const PagesFaultedIn&) = delete;
    PagesFaultedIn& operator=(const PagesFaultedIn&) = delete;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// Under AddressSanitizer a reserved tail past the last record is marked
// unusable, so that a read or write past the end is caught; elsewhere these
// do nothing.
#ifdef ASAN_POISON_MEMORY_REGION
inline void markUnusable(const void* bytes, std::size_t size) { ASAN_POISON_MEMORY_REGION(bytes, size); }
inline void markUsable(const void* bytes, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(bytes, size); }
#else
inline void markUnusable(const void*, std::size_t) {}
inline void markUsable(const void*, std::size_t) {}
#endif

// Where memory cannot be remapped (Windows, WebAssembly): the heap.
#include <cstdlib>

#include "platform/large_memory.h"

void* reserveLargeMemory(std::size_t bytes) { return largeMemoryRefused() ? nullptr : std::malloc(bytes); }

void* growLargeMemory(void* block, std::size_t, std::size_t newBytes) {
    return largeMemoryRefused() ? nullptr : std::realloc(block, newBytes);
}

void releaseLargeMemory(void* block, std::size_t) { std::free(block); }

// The heap keeps what is freed for the next blocks by itself.
RecycledLargeMemory::RecycledLargeMemory() = default;
RecycledLargeMemory::~RecycledLargeMemory() = default;

// Heap memory is handed out by the allocator page by page as it sees fit.
struct PagesFaultedIn::Worker {};
PagesFaultedIn::PagesFaultedIn(void*, std::size_t) {}
PagesFaultedIn::~PagesFaultedIn() = default;

// WebAssembly: the heap, whose memory only grows at its end and is never
// given back, though pages never written cost nothing. The allocator moves
// a block it cannot extend, so a block grown at the heap's end (the node
// store, grown while the list goes into the trie) would need its old and
// its new size at once, and the memory would stay that large.
//
// So a large block is made with free room below it, which the small blocks
// made while it grows take instead of the memory past its end; and before
// it grows, the heap's end is pushed far enough past it, by asking for a
// block no free gap below could hold and handing it straight back: the
// allocator then grows the block in place, and memory reached for and not
// written stays unused.
#include <malloc.h>

#include <algorithm>
#include <cstdlib>

#include "platform/large_memory.h"

namespace {

// Room for the small blocks made while a large one grows (the trie
// builder's table of the first letters' children, the log's lines).
constexpr std::size_t roomBelow = std::size_t{8} << 20;

}  // namespace

void* reserveLargeMemory(std::size_t bytes) {
    // Held through volatiles, or the compiler would drop the pairs of calls.
    void* volatile room = std::malloc(roomBelow);
    void* block = std::malloc(bytes);
    std::free(room);
    return block;
}

void* growLargeMemory(void* block, std::size_t bytes, std::size_t newBytes) {
    if (newBytes > bytes) {
        // The free memory at the heap's end, and more than any gap below holds.
        const struct mallinfo heap = mallinfo();
        const std::size_t atEnd = static_cast<std::size_t>(heap.keepcost);
        const std::size_t inGaps = static_cast<std::size_t>(heap.fordblks) - atEnd;
        void* volatile reach = std::malloc(std::max(atEnd + (newBytes - bytes), inGaps) + largeMemoryGranule);
        std::free(reach);
    }
    return std::realloc(block, newBytes);
}

void releaseLargeMemory(void* block, std::size_t) { std::free(block); }

// The heap keeps what is freed for the next blocks by itself.
RecycledLargeMemory::RecycledLargeMemory() = default;
RecycledLargeMemory::~RecycledLargeMemory() = default;

// Heap memory is handed out by the allocator page by page as it sees fit.
struct PagesFaultedIn::Worker {};
PagesFaultedIn::PagesFaultedIn(void*, std::size_t) {}
PagesFaultedIn::~PagesFaultedIn() = default;

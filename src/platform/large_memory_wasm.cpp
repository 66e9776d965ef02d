// WebAssembly: the heap, whose memory only grows at its end and is never
// given back, though pages never written cost nothing. The allocator moves
// a block it cannot extend, so a block grown at the heap's end (the node
// store, grown while the list goes into the trie) would need its old and
// its new size at once, and the memory would stay that large. Asking first
// for more than all the free memory, and handing it straight back, makes
// the heap's end reach that far past the block: the allocator then grows
// the block in place, and the memory it reached for and did not write stays
// unused.
#include <malloc.h>

#include <cstdlib>

#include "platform/large_memory.h"

void* reserveLargeMemory(std::size_t bytes) { return std::malloc(bytes); }

void* growLargeMemory(void* block, std::size_t bytes, std::size_t newBytes) {
    if (newBytes > bytes) {
        // Held through a volatile, or the compiler would drop the pair of calls.
        void* volatile room = std::malloc(static_cast<std::size_t>(mallinfo().fordblks) + (newBytes - bytes));
        std::free(room);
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

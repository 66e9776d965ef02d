#include <sys/mman.h>

#include "platform/large_memory.h"

namespace {

// A store of millions of nodes otherwise spends much of a stage in page
// faults.
void* askForHugePages(void* memory, std::size_t bytes) {
    if (memory == MAP_FAILED) return nullptr;
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

}  // namespace

void* reserveLargeMemory(std::size_t bytes) {
    return askForHugePages(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), bytes);
}

void* growLargeMemory(void* block, std::size_t bytes, std::size_t newBytes) {
    return askForHugePages(::mremap(block, bytes, newBytes, MREMAP_MAYMOVE), newBytes);
}

void releaseLargeMemory(void* block, std::size_t bytes) { ::munmap(block, bytes); }

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "platform/large_memory.h"

namespace {

// A store of millions of nodes otherwise spends much of a stage in page
// faults.
void* askForHugePages(void* memory, std::size_t bytes) {
    if (memory == MAP_FAILED) return nullptr;
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it, and nothing is faulted in
#endif

// Smaller ranges are faulted in quicker than a thread starts.
constexpr std::size_t faultInFrom = std::size_t{16} << 20;
constexpr std::size_t faultInStep = 2 * largeMemoryGranule;

// The blocks a thread's RecycledLargeMemory keeps, each a whole number of
// granules: a few at a time, so that giving one back never allocates.
struct KeptBlocks {
    struct Block {
        char* start;
        std::size_t bytes;
    };
    static constexpr std::size_t most = 8;
    Block blocks[most];
    std::size_t count = 0;
    bool active = false;

    void remove(std::size_t at) { blocks[at] = blocks[--count]; }

    // Pages that were written before for bytes: the front of the smallest
    // block that holds them (its rest stays kept), or the largest block
    // grown to them; nullptr when nothing is kept or the growing failed.
    void* take(std::size_t bytes) {
        if (count == 0) return nullptr;
        std::size_t best = most, largest = 0;
        for (std::size_t at = 0; at < count; ++at) {
            if (blocks[at].bytes >= bytes && (best == most || blocks[at].bytes < blocks[best].bytes)) best = at;
            if (blocks[at].bytes > blocks[largest].bytes) largest = at;
        }
        if (best != most) {
            char* start = blocks[best].start;
            if (blocks[best].bytes > bytes) blocks[best] = {start + bytes, blocks[best].bytes - bytes};
            else remove(best);
            return start;
        }
        void* grown = ::mremap(blocks[largest].start, blocks[largest].bytes, bytes, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) return nullptr;
        remove(largest);
        return askForHugePages(grown, bytes);
    }

    bool keep(void* block, std::size_t bytes) {
        if (!active || count == most) return false;
        blocks[count++] = {static_cast<char*>(block), bytes};
        return true;
    }

    void releaseAll() {
        for (std::size_t at = 0; at < count; ++at) ::munmap(blocks[at].start, blocks[at].bytes);
        count = 0;
    }
};

thread_local KeptBlocks kept;

}  // namespace

void* reserveLargeMemory(std::size_t bytes) {
    if (largeMemoryRefused()) return nullptr;
    if (kept.active)
        if (void* recycled = kept.take(bytes)) return recycled;
    return askForHugePages(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0), bytes);
}

void* growLargeMemory(void* block, std::size_t bytes, std::size_t newBytes) {
    if (largeMemoryRefused()) return nullptr;
    return askForHugePages(::mremap(block, bytes, newBytes, MREMAP_MAYMOVE), newBytes);
}

void releaseLargeMemory(void* block, std::size_t bytes) {
    if (!kept.keep(block, bytes)) ::munmap(block, bytes);
}

RecycledLargeMemory::RecycledLargeMemory() : outermost_(!kept.active) { kept.active = true; }

RecycledLargeMemory::~RecycledLargeMemory() {
    if (!outermost_) return;
    kept.releaseAll();
    kept.active = false;
}

struct PagesFaultedIn::Worker {
    std::atomic<bool> stop{false};
    std::thread thread;
};

PagesFaultedIn::PagesFaultedIn(void* start, std::size_t size) {
    // madvise takes whole pages; the caller's own writes touch the parts at either edge.
    constexpr std::uintptr_t page = 4096;
    std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(start) + size) / page * page;
    if (last <= first || last - first < faultInFrom) return;
    auto bytes = reinterpret_cast<char*>(first);
    size = last - first;
    auto worker = std::make_unique<Worker>();
    try {
        worker->thread = std::thread([bytes, size, &stop = worker->stop] {
            // The caller writes from the start: meet it from the end. A step
            // the caller has already touched costs next to nothing.
            for (std::size_t end = size; end > 0 && !stop.load(std::memory_order_relaxed);) {
                std::size_t begin = end > faultInStep ? end - faultInStep : 0;
                if (::madvise(bytes + begin, end - begin, MADV_POPULATE_WRITE) != 0) return;
                end = begin;
            }
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had (a limit on processes or memory): the caller faults alone
    }
    worker_ = std::move(worker);
}

PagesFaultedIn::~PagesFaultedIn() {
    if (!worker_) return;
    worker_->stop = true;
    worker_->thread.join();
}

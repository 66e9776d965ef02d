// A heap array of plain records that can grow in place. The memory is mapped
// directly, asks for huge pages (a store of millions of nodes otherwise
// spends much of a stage in page faults), and grows by remapping, so it never
// needs twice its size while it grows.
#pragma once

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstddef>
#include <type_traits>

namespace growable_array_detail {

constexpr std::size_t hugePage = std::size_t{2} << 20;

inline std::size_t mappedSize(std::size_t bytes) { return (bytes + hugePage - 1) / hugePage * hugePage; }

}  // namespace growable_array_detail

template <class Record>
class GrowableArray {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    GrowableArray() = default;
    ~GrowableArray() { release(); }
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    Record& operator[](std::size_t index) { return records_[index]; }
    const Record& operator[](std::size_t index) const { return records_[index]; }
    Record* data() { return records_; }
    std::size_t size() const { return size_; }

    // New records are left for the caller to fill. False when memory ran out;
    // the array is then as it was.
    bool resize(std::size_t count) {
        using namespace growable_array_detail;
        if (count > static_cast<std::size_t>(-1) / sizeof(Record) / 2) return false;
        std::size_t wanted = mappedSize(count * sizeof(Record));
        // Under AddressSanitizer the mapped tail past the last record is
        // poisoned, so that a read or write past the end is caught.
        if (mapped_ != 0) ASAN_UNPOISON_MEMORY_REGION(records_, mapped_);
        if (wanted != mapped_) {
            void* memory = mapped_ == 0 ? ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                        : ::mremap(records_, mapped_, wanted, MREMAP_MAYMOVE);
            if (memory == MAP_FAILED) return false;
            ::madvise(memory, wanted, MADV_HUGEPAGE);
            records_ = static_cast<Record*>(memory);
            mapped_ = wanted;
        }
        size_ = count;
        if (mapped_ != 0) ASAN_POISON_MEMORY_REGION(records_ + size_, mapped_ - size_ * sizeof(Record));
        return true;
    }

    void release() {
        if (mapped_ != 0) {
            ASAN_UNPOISON_MEMORY_REGION(records_, mapped_);
            ::munmap(records_, mapped_);
        }
        records_ = nullptr;
        size_ = 0;
        mapped_ = 0;
    }

private:
    Record* records_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

// A heap array of plain records that can grow in place, in the platform's
// large memory (where it can, mapped with huge pages and grown by remapping,
// so that it never needs twice its size while it grows).
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/large_memory.h"

template <class Record>
class GrowableArray {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    GrowableArray() = default;
    ~GrowableArray() { release(); }
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;
    GrowableArray(GrowableArray&& other) noexcept { swap(other); }
    GrowableArray& operator=(GrowableArray&& other) noexcept {
        if (this != &other) {
            release();
            swap(other);
        }
        return *this;
    }

    Record& operator[](std::size_t index) { return records_[index]; }
    const Record& operator[](std::size_t index) const { return records_[index]; }
    Record* data() { return records_; }
    const Record* data() const { return records_; }
    std::size_t size() const { return size_; }

    // New records are left for the caller to fill. False when memory ran out;
    // the array is then as it was.
    bool resize(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(Record) / 2) return false;
        std::size_t wanted = largeMemorySize(count * sizeof(Record));
        if (mapped_ != 0) markUsable(records_, mapped_);
        if (wanted != mapped_) {
            void* memory = mapped_ == 0 ? reserveLargeMemory(wanted) : growLargeMemory(records_, mapped_, wanted);
            if (!memory) {
                if (mapped_ != 0) markUnusable(records_ + size_, mapped_ - size_ * sizeof(Record));
                return false;
            }
            records_ = static_cast<Record*>(memory);
            mapped_ = wanted;
        }
        size_ = count;
        if (mapped_ != 0) markUnusable(records_ + size_, mapped_ - size_ * sizeof(Record));
        return true;
    }

    // Records [from, to) faulted in on another processor while the returned
    // scope lasts, for a caller that is about to write them all.
    PagesFaultedIn faultInMeanwhile(std::size_t from, std::size_t to) {
        return PagesFaultedIn(records_ + from, (to - from) * sizeof(Record));
    }

    void release() {
        if (mapped_ != 0) {
            markUsable(records_, mapped_);
            releaseLargeMemory(records_, mapped_);
        }
        records_ = nullptr;
        size_ = 0;
        mapped_ = 0;
    }

private:
    void swap(GrowableArray& other) noexcept {
        std::swap(records_, other.records_);
        std::swap(size_, other.size_);
        std::swap(mapped_, other.mapped_);
    }

    Record* records_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

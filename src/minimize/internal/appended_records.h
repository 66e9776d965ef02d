// Plain records appended at the end, for arrays that grow to millions: past
// a few megabytes they live in the platform's large memory, which grows by
// remapping where it can, so that growing copies nothing and no page is
// touched fresh twice; below that, in an ordinary vector, so that the many
// small arrays cost no large block each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "graph/growable_array.h"

template <class Record>
class AppendedRecords {
public:
    std::size_t size() const { return used_; }
    Record* data() { return data_; }
    const Record* data() const { return data_; }
    Record& operator[](std::size_t index) { return data()[index]; }
    const Record& operator[](std::size_t index) const { return data()[index]; }
    Record& back() { return data()[used_ - 1]; }

    // Throws std::bad_alloc when memory ran out, the records then as they were.
    void append(const Record* from, std::size_t count) {
        const std::size_t needed = used_ + count;
        if (large_.size() == 0 && needed * sizeof(Record) <= smallBytes) {
            small_.insert(small_.end(), from, from + count);
            data_ = small_.data();
        } else {
            if (needed > large_.size()) grow(needed);
            std::copy(from, from + count, large_.data() + used_);
        }
        used_ = needed;
    }
    void push_back(const Record& record) { append(&record, 1); }

private:
    static constexpr std::size_t smallBytes = std::size_t{4} << 20;

    // Doubling, so that where the large memory is the heap, the copies of
    // growing add up to the size once.
    void grow(std::size_t needed) {
        const bool wasSmall = large_.size() == 0;
        if (!large_.resize(std::max(needed, 2 * std::max(used_, large_.size())))) throw std::bad_alloc();
        if (wasSmall) {
            std::copy(small_.begin(), small_.end(), large_.data());
            std::vector<Record>().swap(small_);
        }
        data_ = large_.data();
    }

    std::vector<Record> small_;
    GrowableArray<Record> large_;  // its size is the room reserved
    std::size_t used_ = 0;
    Record* data_ = nullptr;  // of whichever holds the records
};

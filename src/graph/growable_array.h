// A heap array of plain records that can grow in place. Growing goes through
// realloc, which for blocks this large moves pages instead of copying them,
// so a store of millions of nodes never needs twice its size while it grows.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <type_traits>

template <class Record>
class GrowableArray {
    static_assert(std::is_trivially_copyable_v<Record>);

public:
    GrowableArray() = default;
    ~GrowableArray() { std::free(records_); }
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    Record& operator[](std::size_t index) { return records_[index]; }
    const Record& operator[](std::size_t index) const { return records_[index]; }
    Record* data() { return records_; }
    std::size_t size() const { return size_; }

    // New records are left for the caller to fill. False when memory ran out;
    // the array is then as it was.
    bool resize(std::size_t count) {
        if (count == size_) return true;
        void* grown = std::realloc(records_, (count ? count : 1) * sizeof(Record));
        if (!grown) return false;
        records_ = static_cast<Record*>(grown);
        size_ = count;
        return true;
    }

    void release() {
        std::free(records_);
        records_ = nullptr;
        size_ = 0;
    }

private:
    Record* records_ = nullptr;
    std::size_t size_ = 0;
};

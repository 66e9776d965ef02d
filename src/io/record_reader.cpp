#include "io/record_reader.h"

#include <algorithm>
#include <cstring>

RecordReader::RecordReader(FileReader& file, std::size_t recordSize)
    : file_(file), recordSize_(recordSize), block_(std::max(blockSize, recordSize)) {}

std::span<const unsigned char> RecordReader::next(std::size_t most) {
    std::memmove(block_.data(), block_.data() + handed_, left_);
    handed_ = 0;
    // Never more than asked for: a caller that wants a known number of
    // records leaves the rest of a pipe unread.
    const std::size_t wanted = std::min(block_.size() / recordSize_, most) * recordSize_;
    while (left_ < recordSize_) {
        std::size_t got = file_.read(reinterpret_cast<char*>(block_.data()) + left_, wanted - left_);
        if (got == 0) return {};
        left_ += got;
    }
    handed_ = left_ - left_ % recordSize_;
    left_ -= handed_;
    return {block_.data(), handed_};
}

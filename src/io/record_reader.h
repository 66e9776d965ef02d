// Reading a file as a run of fixed-size records, in blocks. A record cut by
// a short read (a pipe, a FIFO) is carried over to the next block, so that
// every record comes whole, whatever sizes the reads return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "io/file_reader.h"

class RecordReader {
public:
    RecordReader(FileReader& file, std::size_t recordSize);

    // The next whole records, at most `most` (1 or more) of them, as bytes;
    // empty at the end of the file or after a read error (file.failed()
    // tells which).
    std::span<const unsigned char> next(std::size_t most = SIZE_MAX / 2);

    // The bytes of an incomplete last record, once next came back empty.
    std::size_t trailingBytes() const { return left_; }

private:
    static constexpr std::size_t blockSize = std::size_t{1} << 20;

    FileReader& file_;
    const std::size_t recordSize_;
    std::vector<unsigned char> block_;
    std::size_t handed_ = 0;  // bytes handed out by the last next, at the block's start
    std::size_t left_ = 0;    // bytes after them: the start of a cut record
};

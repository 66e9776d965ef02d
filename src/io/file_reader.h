// Reading a file in blocks. A failed open or read is reported once in the
// error log, naming the file; the caller decides what it means for its stage.
// A regular file that ends before the length it had when opened (cut while
// being read, or a read that gave up early) is a failed read too, so that no
// stage takes part of a file for the whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "log/conversion_log.h"

// The system call the reader makes, replaceable so that tests can make it
// fail or end early.
struct ReaderSystemCalls {
    long (*read)(int descriptor, void* buffer, std::size_t size);  // -1 with errno
};
const ReaderSystemCalls& realReaderSystemCalls();
void setReaderSystemCalls(const ReaderSystemCalls* calls);  // nullptr restores the real ones

class FileReader {
public:
    // Failures are reported in log's error log.
    explicit FileReader(const ConversionLog& log) : log_(log) {}
    explicit FileReader(const ConversionLog&&) = delete;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False (reported as "can't open file '%s'") when the path cannot be
    // opened for reading or names a folder.
    bool open(const char* path);

    // Reads up to size bytes; 0 at the end of the file or after a failed read.
    std::size_t read(char* buffer, std::size_t size);

    // Reads until the buffer is full or the file ends.
    std::size_t readFully(char* buffer, std::size_t size);

    bool failed() const { return failed_; }

    // The length of a regular file, known before reading.
    std::optional<std::uint64_t> size() const { return size_; }

private:
    const ConversionLog& log_;
    int descriptor_ = -1;
    bool failed_ = false;
    std::optional<std::uint64_t> size_;
    std::uint64_t read_ = 0;
    const char* path_ = nullptr;
};

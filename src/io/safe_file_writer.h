// Writing a file so that the old one survives any failure: the bytes go to a
// new file beside the target, which replaces the target only after every
// write, the flush to disk and the close succeeded. A failure is reported in
// the error log, naming the target, and leaves the target as it was. The new
// file has no name until it is complete (where the file system allows), so
// that even a killed process leaves nothing beside the target; what a killed
// process did leave is removed by the next write to the same target.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"

// The system calls the writer makes, replaceable so that tests can make each
// of them fail.
struct WriterSystemCalls {
    long (*write)(int descriptor, const void* data, std::size_t size);
    int (*sync)(int descriptor);
    int (*close)(int descriptor);
    int (*rename)(const char* from, const char* to);  // replaces an existing target
    int (*open)(const char* path, int flags, unsigned mode) = openFileCall;
};
const WriterSystemCalls& realWriterSystemCalls();
void setWriterSystemCalls(const WriterSystemCalls* calls);  // nullptr restores the real ones

class SafeFileWriter {
public:
    explicit SafeFileWriter(const char* targetPath);
    ~SafeFileWriter();  // removes the new file unless committed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the new file; false (reported as "can't open file '%s'") when
    // the folder does not allow it.
    bool open();

    // Buffered; after a failed write the rest is dropped and commit fails.
    // The files are written record by record: a record that fits is copied
    // here, without a call.
    void write(const void* data, std::size_t size) {
        if (size < buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, data, size);
            used_ += size;
        } else {
            writeThrough(data, size);
        }
    }

    // Puts the new file in place of the target. False when anything failed.
    bool commit();

private:
    void writeThrough(const void* data, std::size_t size);
    bool flushBuffer();
    void fail(const std::string& report);

    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    bool failed_ = false;
    bool committed_ = false;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

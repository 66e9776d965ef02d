// Writing a file so that the old one survives any failure: the bytes go to a
// new file beside the target, which replaces the target only after every
// write, the flush to disk and the close succeeded. A failure is reported in
// the error log, naming the target as the caller gave it, and leaves the
// target as it was. The new file has no name until it is complete (where the
// file system allows), so that even a killed process leaves nothing beside
// the target; what a killed process did leave is removed by the next write
// to the same target. A symbolic link is not replaced but the file it leads
// to; a device, a FIFO or a descriptor of this process (/dev/stdout) is
// written into as it is, and a name that can take no file (a folder, a
// socket, a dangling link) is refused at open.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "log/conversion_log.h"
#include "platform/files.h"

// The system calls the writer makes, replaceable so that tests can make each
// of them fail.
struct WriterSystemCalls {
    long (*write)(int descriptor, const void* data, std::size_t size);
    int (*sync)(int descriptor);
    int (*close)(int descriptor);
    int (*rename)(const char* from, const char* to);  // replaces an existing target
    int (*open)(const char* path, int flags, unsigned mode) = openFileCall;
    bool (*name)(int descriptor, const char* path) = nameUnnamedFile;
};
const WriterSystemCalls& realWriterSystemCalls();
void setWriterSystemCalls(const WriterSystemCalls* calls);  // nullptr restores the real ones

class SafeFileWriter {
public:
    // Failures are reported in log's error log.
    SafeFileWriter(const char* targetPath, const ConversionLog& log);
    SafeFileWriter(const char*, const ConversionLog&&) = delete;
    ~SafeFileWriter();  // removes the new file unless committed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the new file; false (reported as "can't open file '%s'", or
    // "can't write '%s': reason") when the folder does not allow it.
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

    // Writes out what is buffered and flushes it to disk, the new file still
    // apart from the target; false (reported) when that failed. A file that
    // is to go in place only with others is finished first, so that its
    // failures come where it is written.
    bool finish();

    // Puts the new file in place of the target. False when anything failed.
    bool commit();

private:
    void writeThrough(const void* data, std::size_t size);
    bool flushBuffer();
    void fail(const std::string& report);

    const ConversionLog& log_;
    std::string shown_;   // as the caller named it, for the reports
    std::string target_;  // the file replaced: links resolved
    std::string temporary_;
    bool straight_ = false;  // a device, a FIFO or an open descriptor: written into, not replaced
    int descriptor_ = -1;
    bool failed_ = false;
    bool finished_ = false;
    bool committed_ = false;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

/*
 * Reads a file through a descriptor that open obtains and the destructor closes. Each read adds to
 * a running byte count, which is compared with the length taken at open once the system reports
 * the end. A failure is logged once and sticks: later reads return 0 without a system call.
 */
#include "io/file_reader.h"

#include <cerrno>
#include <string>

#include "log/message_log.h"
#include "platform/files.h"

namespace {

const ReaderSystemCalls realCalls{readFileCall};
const ReaderSystemCalls* calls = &realCalls;

}  // namespace

const ReaderSystemCalls& realReaderSystemCalls() { return realCalls; }
// Keeps the pointer, not a copy, so the replacement must outlive its use by every reader.
void setReaderSystemCalls(const ReaderSystemCalls* replacement) { calls = replacement ? replacement : &realCalls; }

FileReader::~FileReader() {
    if (descriptor_ >= 0) closeFileCall(descriptor_);
}

bool FileReader::open(const char* path) {
    // Only the pointer is kept for later reports, so the caller's string must outlive the reads.
    path_ = path;
    errno = 0;
    descriptor_ = openForReading(path);
    if (descriptor_ < 0) {
        logSystemError(log_, std::string("can't open file '") + path + "'", errno);
        return false;
    }
    size_ = regularFileSize(descriptor_);
    return true;
}

std::size_t FileReader::read(char* buffer, std::size_t size) {
    if (descriptor_ < 0 || failed_) return 0;
    for (;;) {
        long got = calls->read(descriptor_, buffer, size);
        if (got > 0 || size == 0) {
            read_ += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (got == 0) {
            // A file of 100 bytes at open that ends after 60 fails here; without a known size, any
            // end is accepted.
            if (size_ && read_ < *size_) {
                failed_ = true;
                logError(log_, std::string("Read error on file '") + path_ + "': it ended after " + std::to_string(read_) + " of its " +
                         std::to_string(*size_) + " bytes");
            }
            return 0;
        }
        if (errno == EINTR) continue;
        failed_ = true;
        logSystemError(log_, std::string("Read error on file '") + path_ + "'", errno);
        return 0;
    }
}

std::size_t FileReader::readFully(char* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        std::size_t got = read(buffer + total, size - total);
        if (got == 0) break;
        total += got;
    }
    return total;
}

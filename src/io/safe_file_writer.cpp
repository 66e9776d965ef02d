#include "io/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "log/message_log.h"

namespace {

long writeCall(int descriptor, const void* data, std::size_t size) { return ::write(descriptor, data, size); }

const WriterSystemCalls realCalls{writeCall, ::fsync, ::close, ::rename};
const WriterSystemCalls* calls = &realCalls;

constexpr std::size_t bufferSize = 1 << 20;

// Replacing a link would cut it off from the file it points to: write
// beside the file itself instead.
std::string resolveLinks(const char* path) {
    struct stat status {};
    if (::lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path, resolved)) return resolved;
    }
    return path;
}

mode_t creationMode(const std::string& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

const WriterSystemCalls& realWriterSystemCalls() { return realCalls; }
void setWriterSystemCalls(const WriterSystemCalls* replacement) { calls = replacement ? replacement : &realCalls; }

SafeFileWriter::SafeFileWriter(const char* targetPath) : target_(targetPath) {}

SafeFileWriter::~SafeFileWriter() {
    if (descriptor_ >= 0) calls->close(descriptor_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool SafeFileWriter::open() {
    std::string reported = target_;
    target_ = resolveLinks(target_.c_str());
    std::string pattern = target_ + ".XXXXXX";
    // A name near the system's limit leaves no room for the suffix: the new
    // file then takes a short name of its own in the same folder.
    const std::size_t nameStart = target_.rfind('/') + 1;  // 0 without a folder
    if (target_.size() - nameStart + 7 > NAME_MAX) pattern = target_.substr(0, nameStart) + ".slo-XXXXXX";
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        failed_ = true;
        logError("can't open file '" + reported + "'");
        return false;
    }
    temporary_ = pattern;
    ::fchmod(descriptor_, creationMode(target_));
    buffer_.resize(bufferSize);
    return true;
}

void SafeFileWriter::fail(const std::string& report) {
    if (!failed_) logError(report);
    failed_ = true;
}

bool SafeFileWriter::flushBuffer() {
    const char* data = buffer_.data();
    std::size_t left = used_;
    while (left > 0 && !failed_) {
        long written = calls->write(descriptor_, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            fail("Write error on file '" + target_ + "'");
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    used_ = 0;
    return !failed_;
}

void SafeFileWriter::write(const void* data, std::size_t size) {
    if (descriptor_ < 0 || failed_) return;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        std::size_t room = buffer_.size() - used_;
        std::size_t part = size < room ? size : room;
        std::memcpy(buffer_.data() + used_, bytes, part);
        used_ += part;
        bytes += part;
        size -= part;
        if (used_ == buffer_.size() && !flushBuffer()) return;
    }
}

bool SafeFileWriter::commit() {
    if (descriptor_ < 0 || failed_) return false;
    flushBuffer();
    if (!failed_ && calls->sync(descriptor_) != 0) fail("Write error on file '" + target_ + "'");
    int closed = calls->close(descriptor_);
    descriptor_ = -1;
    if (!failed_ && closed != 0) fail("can't close file '" + target_ + "'");
    if (failed_) return false;
    if (calls->rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("can't rename file '" + temporary_ + "' to '" + target_ + "'");
        return false;
    }
    committed_ = true;
    return true;
}

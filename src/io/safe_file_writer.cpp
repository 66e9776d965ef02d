#include "io/safe_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name for a new file beside target. A name near the system's limit
// leaves no room for the suffix: the new file then takes a short name of
// its own in the same folder.
std::string besideTarget(const std::string& target, const std::string& suffix) {
    const std::size_t nameStart = target.rfind('/') + 1;  // 0 without a folder
    if (target.size() - nameStart + suffix.size() > NAME_MAX) return target.substr(0, nameStart) + ".slo" + suffix;
    return target + suffix;
}

// Links an unnamed file into its folder under a new name beside target.
bool nameUnnamed(int descriptor, const std::string& target, std::string& name) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%ld.%d", static_cast<long>(::getpid()), attempt);
        name = besideTarget(target, suffix);
        if (::linkat(AT_FDCWD, link, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    name.clear();
    return false;
}

// A file without a name in the target's folder: a process killed while it
// writes leaves nothing behind. -1 where the file system cannot make one or
// one could not be named later, which a throwaway file tells (a file once
// named cannot be named again).
int openUnnamed(const std::string& target) {
    const std::string folder = folderOf(target);
    int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0) return -1;
    std::string name;
    bool nameable = nameUnnamed(probe, target, name);
    if (nameable) ::unlink(name.c_str());
    ::close(probe);
    return nameable ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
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
    descriptor_ = openUnnamed(target_);
    if (descriptor_ < 0) {
        std::string pattern = besideTarget(target_, ".XXXXXX");
        descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor_ >= 0) temporary_ = pattern;
    }
    if (descriptor_ < 0) {
        failed_ = true;
        logError("can't open file '" + reported + "'");
        return false;
    }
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
    if (!failed_ && temporary_.empty() && !nameUnnamed(descriptor_, target_, temporary_))
        fail("Write error on file '" + target_ + "'");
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

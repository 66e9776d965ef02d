#include "io/safe_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "io/output_check.h"
#include "log/message_log.h"

namespace {

const WriterSystemCalls realCalls{writeFileCall, flushFileToDisk, closeFileCall, replaceFileCall, openFileCall, nameUnnamedFile};
const WriterSystemCalls* calls = &realCalls;

constexpr std::size_t bufferSize = 1 << 20;

std::size_t nameStart(const std::string& path) { return path.find_last_of(folderSeparators) + 1; }  // 0 without a folder

// The new file's name, when it needs one: "<target>.slo-tmp-<pid>-<n>", or
// ".slo-tmp-<pid>-<n>" in the target's folder when the target's name leaves
// no room for the suffix. The process id tells a leftover of a killed
// process from the file of one still writing.
std::string newFileName(const std::string& target, long process, int attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".slo-tmp-%ld-%d", process, attempt);
    const std::size_t start = nameStart(target);
    if (target.size() - start + std::strlen(suffix) > longestFileName) return target.substr(0, start) + suffix;
    return target + suffix;
}

// The process that made a file of that name beside target, or 0 when the
// name is not one the writer gives.
long makerOf(const std::string& name, const std::string& targetName) {
    constexpr std::string_view marker = ".slo-tmp-";
    const bool besideTarget = name.starts_with(targetName) && std::string_view(name).substr(targetName.size()).starts_with(marker);
    std::size_t at = besideTarget ? targetName.size() : 0;
    if (name.compare(at, marker.size(), marker) != 0) return 0;
    at += marker.size();
    if (at >= name.size() || name[at] < '0' || name[at] > '9') return 0;
    long process = 0;
    int attempt = 0;
    int used = 0;
    if (std::sscanf(name.c_str() + at, "%ld-%d%n", &process, &attempt, &used) != 2) return 0;
    return at + static_cast<std::size_t>(used) == name.size() && process > 0 ? process : 0;
}

// A process killed while its new file had a name leaves that file behind.
// Once the process is gone nothing will finish the file: remove it, if it
// is ours to remove.
void removeLeftovers(const std::string& target) {
    const std::string targetName = target.substr(nameStart(target));
    removeFilesOfEndedProcesses(folderOf(target), [&](const std::string& name) { return makerOf(name, targetName); });
}

// The first name beside target that make(name) could take; "" when a
// name was refused for another reason than being taken.
template <class Make>
std::string firstFreeName(const std::string& target, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = newFileName(target, currentProcess(), attempt);
        if (make(name)) return name;
        if (errno != EEXIST) break;
    }
    return "";
}

std::string nameUnnamed(int descriptor, const std::string& target) {
    return firstFreeName(target, [&](const std::string& name) { return calls->name(descriptor, name.c_str()); });
}

std::string createNamed(const std::string& target, int& descriptor) {
    return firstFreeName(target, [&](const std::string& name) {
        descriptor = calls->open(name.c_str(), newFileFlags, 0600);
        return descriptor >= 0;
    });
}

// A file without a name in the target's folder: a process killed while it
// writes leaves nothing behind. -1 where the file system cannot make one or
// one could not be named later, which a throwaway file tells (a file once
// named cannot be named again).
int openUnnamed(const std::string& target) {
    if (unnamedFileFlags == 0) return -1;
    const std::string folder = folderOf(target);
    int probe = calls->open(folder.c_str(), unnamedFileFlags, 0600);
    if (probe < 0) return -1;
    std::string name = nameUnnamed(probe, target);
    if (!name.empty()) removeFileCall(name.c_str());
    closeFileCall(probe);
    return name.empty() ? -1 : calls->open(folder.c_str(), unnamedFileFlags, 0600);
}

}  // namespace

const WriterSystemCalls& realWriterSystemCalls() { return realCalls; }
void setWriterSystemCalls(const WriterSystemCalls* replacement) { calls = replacement ? replacement : &realCalls; }

SafeFileWriter::SafeFileWriter(const char* targetPath, const ConversionLog& log) : log_(log), shown_(targetPath) {}

SafeFileWriter::~SafeFileWriter() {
    if (descriptor_ >= 0) calls->close(descriptor_);
    if (!committed_ && !temporary_.empty()) removeFileCall(temporary_.c_str());
}

bool SafeFileWriter::open() {
    const OutputTarget where = examineOutput(shown_.c_str());
    if (std::string refusal = outputRefusal(shown_, where); !refusal.empty()) {
        failed_ = true;
        logError(log_, outputRefusalReport(shown_, refusal));
        return false;
    }
    errno = 0;
    straight_ = where.place == OutputPlace::stream || where.descriptor >= 0;
    if (straight_) {
        descriptor_ = openOutputStream(shown_.c_str(), where);
    } else {
        target_ = where.path;
        removeLeftovers(target_);
        descriptor_ = openUnnamed(target_);
        if (descriptor_ < 0) temporary_ = createNamed(target_, descriptor_);
    }
    if (descriptor_ < 0) {
        failed_ = true;
        logSystemError(log_, "can't open file '" + shown_ + "'", errno);
        return false;
    }
    if (!straight_) takePermissionsOf(target_, descriptor_);
    buffer_.resize(bufferSize);
    return true;
}

// Called right after the failed call, whose errno gives the reason.
void SafeFileWriter::fail(const std::string& report) {
    int error = errno;
    if (!failed_) logSystemError(log_, report, error);
    failed_ = true;
}

bool SafeFileWriter::flushBuffer() {
    const char* data = buffer_.data();
    std::size_t left = used_;
    while (left > 0 && !failed_) {
        long written = calls->write(descriptor_, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;  // nothing taken: no room
            fail("Write error on file '" + shown_ + "'");
            break;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    used_ = 0;
    return !failed_;
}

void SafeFileWriter::writeThrough(const void* data, std::size_t size) {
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

bool SafeFileWriter::finish() {
    if (descriptor_ < 0 || failed_) return false;
    if (finished_) return true;
    flushBuffer();
    // A device or a pipe has no disk to flush to, and nothing to rename.
    if (!failed_ && !straight_ && calls->sync(descriptor_) != 0) fail("Write error on file '" + shown_ + "'");
    std::vector<char>().swap(buffer_);
    finished_ = !failed_;
    return finished_;
}

bool SafeFileWriter::commit() {
    if (!finish()) return false;
    if (!failed_ && !straight_ && temporary_.empty() && (temporary_ = nameUnnamed(descriptor_, target_)).empty())
        fail("can't put the new file in place of '" + shown_ + "'");
    int closed = calls->close(descriptor_);
    descriptor_ = -1;
    if (!failed_ && closed != 0) fail("can't close file '" + shown_ + "'");
    if (failed_) return false;
    if (!straight_ && calls->rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("can't put the new file in place of '" + shown_ + "'");
        return false;
    }
    committed_ = true;
    return true;
}

/*
 * Wraps the POSIX calls for files, most of them directly, so that a failure shows in the return
 * value. A new file can be opened under its name or, where O_TMPFILE exists, without one, and
 * nameUnnamedFile then links it to a path. Permissions are set through the open descriptor, so
 * they need no name either.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>

int openForReading(const char* path) {
    int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // A folder opens for reading without error and would fail only at the first read, so it is
    // turned away here.
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        // Set after close, which may change errno itself.
        errno = EISDIR;
        return -1;
    }
    return descriptor;
}

std::optional<std::uint64_t> regularFileSize(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

// stat follows links, so a file reached through a symbolic or hard link gives the same device and
// inode pair.
std::optional<FileIdentity> fileIdentity(const char* path) {
    struct stat status {};
    if (::stat(path, &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool isReadableRegularFile(const char* path) {
    struct stat status {};
    return ::access(path, R_OK) == 0 && ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

long readFileCall(int descriptor, void* buffer, std::size_t size) { return ::read(descriptor, buffer, size); }

int openFileCall(const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); }
long writeFileCall(int descriptor, const void* data, std::size_t size) { return ::write(descriptor, data, size); }
int flushFileToDisk(int descriptor) { return ::fsync(descriptor); }
int closeFileCall(int descriptor) { return ::close(descriptor); }
int replaceFileCall(const char* from, const char* to) { return ::rename(from, to); }
int removeFileCall(const char* path) { return ::unlink(path); }

// With O_EXCL the open fails when the name exists, even as a dangling link, so no existing file is
// written over.
const int newFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
#ifdef O_TMPFILE
const int unnamedFileFlags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
#else
const int unnamedFileFlags = 0;
#endif

bool nameUnnamedFile(int descriptor, const char* path) {
    char link[64];
    // Following this link reaches the open file itself, so /proc must be mounted. linkat does not
    // replace: an existing path makes it fail.
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    return ::linkat(AT_FDCWD, link, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

void takePermissionsOf(const std::string& target, int descriptor) {
    struct stat status {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &status) == 0) {
        mode = status.st_mode & 07777;
        // Root may give the file to its owner; a member of its group keeps
        // at least the group. Otherwise the new file is the writer's.
        if (::fchown(descriptor, status.st_uid, status.st_gid) != 0) (void)::fchown(descriptor, static_cast<uid_t>(-1), status.st_gid);
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    ::fchmod(descriptor, mode);
}

const std::size_t longestFileName = NAME_MAX;
const char folderSeparators[] = "/";

long currentProcess() { return ::getpid(); }

// Only files of this user are removed, and a running process (or one that
// cannot be asked) keeps its file.
void removeFilesOfEndedProcesses(const std::string& folder, const std::function<long(const std::string& name)>& makerOf) {
    // Closed also when makerOf throws (memory ran out).
    std::unique_ptr<DIR, int (*)(DIR*)> open(::opendir(folder.c_str()), ::closedir);
    DIR* listing = open.get();
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const long process = makerOf(entry->d_name);
        // makerOf answers 0 for a name to leave alone; kill would take 0 for the whole process
        // group.
        if (process == 0 || process == ::getpid()) continue;
        // Signal 0 only tests for the process. EPERM means it runs under another user, so ESRCH
        // alone counts as ended.
        if (::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH) continue;
        struct stat status {};
        if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
}

#include "platform/output_places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The descriptor a name of the system's descriptor folders stands for, or
// -1. Opening such a name would open the file behind the descriptor anew
// (at its start, or not at all for a socket), and replacing it would leave
// the descriptor on the old file.
int descriptorNamed(const char* path) {
    if (std::strcmp(path, "/dev/stdout") == 0) return 1;
    if (std::strcmp(path, "/dev/stderr") == 0) return 2;
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t length = std::strlen(folder);
        if (std::strncmp(path, folder, length) != 0) continue;
        const char* number = path + length;
        char* end = nullptr;
        errno = 0;
        long descriptor = std::strtol(number, &end, 10);
        if (*number >= '0' && *number <= '9' && *end == '\0' && errno == 0 && descriptor <= INT_MAX) return static_cast<int>(descriptor);
    }
    return -1;
}

OutputTarget placeOf(const struct stat& status, std::string path) {
    OutputTarget target;
    target.path = std::move(path);
    if (S_ISREG(status.st_mode)) target.place = OutputPlace::regularFile;
    else if (S_ISDIR(status.st_mode)) target.place = OutputPlace::folder;
    else if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) target.place = OutputPlace::stream;
    else if (S_ISSOCK(status.st_mode)) target.place = OutputPlace::socket;
    else if (S_ISBLK(status.st_mode)) target.place = OutputPlace::blockDevice;
    else target.place = OutputPlace::unreachable, target.error = EINVAL;
    return target;
}

OutputTarget unreachable(int error) {
    OutputTarget target;
    target.error = error;
    return target;
}

}  // namespace

OutputTarget examineOutput(const char* path) {
    struct stat status {};
    if (int descriptor = descriptorNamed(path); descriptor >= 0) {
        if (::fstat(descriptor, &status) != 0) return unreachable(errno);
        OutputTarget target = placeOf(status, path);
        // Whatever the descriptor holds, a socket too, takes the bytes.
        if (target.place == OutputPlace::socket) target.place = OutputPlace::stream;
        target.descriptor = descriptor;
        return target;
    }
    if (::lstat(path, &status) != 0) {
        // A missing folder on the way is the folder's to tell.
        if (errno == ENOENT || errno == ENOTDIR) return {OutputPlace::newFile, path};
        return unreachable(errno);
    }
    if (!S_ISLNK(status.st_mode)) return placeOf(status, path);
    if (::stat(path, &status) != 0) {
        if (errno != ENOENT) return unreachable(errno);
        char pointed[PATH_MAX];
        ssize_t length = ::readlink(path, pointed, sizeof pointed - 1);
        return {OutputPlace::danglingLink, std::string(pointed, length > 0 ? static_cast<std::size_t>(length) : 0)};
    }
    // A link is not replaced, or it would no longer lead to its file: the
    // file it leads to is.
    char resolved[PATH_MAX];
    return placeOf(status, ::realpath(path, resolved) ? resolved : path);
}

int openOutputStream(const char* path, const OutputTarget& target) {
    if (target.descriptor >= 0) return ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
    // No O_TRUNC: a device has nothing to cut, and a name that became a
    // file in the meantime must not lose its bytes.
    int descriptor = ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && !S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        ::close(descriptor);
        errno = EAGAIN;
        return -1;
    }
    return descriptor;
}

int folderRefusesNewFiles(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

const std::size_t longestPath = PATH_MAX - 1;

#include "io/file_identity.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

struct FileIdentity {
    std::uint64_t device;
    std::uint64_t index;
    bool operator==(const FileIdentity&) const = default;
};

#ifdef _WIN32
// The C runtime's stat has no inode on Windows: the volume serial number and
// the file index are the file's identity there.
std::optional<FileIdentity> identityOf(const char* path) {
    HANDLE file = ::CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    bool known = ::GetFileInformationByHandle(file, &information) != 0;
    ::CloseHandle(file);
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}
#else
std::optional<FileIdentity> identityOf(const char* path) {
    struct stat status {};
    if (::stat(path, &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}
#endif

std::filesystem::path resolved(const char* path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    std::filesystem::path real = std::filesystem::weakly_canonical(full, error);
    return error ? full : real;
}

}  // namespace

bool isSameFile(const char* first, const char* second) {
    std::optional<FileIdentity> firstIdentity = identityOf(first), secondIdentity = identityOf(second);
    if (firstIdentity && secondIdentity) return *firstIdentity == *secondIdentity;
    // One file there and one not are two files.
    if (firstIdentity || secondIdentity) return false;
    return resolved(first) == resolved(second);
}

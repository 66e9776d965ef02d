#include "io/file_identity.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files.h"

namespace {

// Paths are UTF-8 on every system; a plain char path would be read in the
// active code page on Windows.
std::filesystem::path resolved(const char* path) {
    std::error_code error;
    const std::filesystem::path given(reinterpret_cast<const char8_t*>(path));
    std::filesystem::path full = std::filesystem::absolute(given, error).lexically_normal();
    std::filesystem::path real = std::filesystem::weakly_canonical(full, error);
    return error ? full : real;
}

}  // namespace

bool isSameFile(const char* first, const char* second) {
    std::optional<FileIdentity> firstIdentity = fileIdentity(first), secondIdentity = fileIdentity(second);
    if (firstIdentity && secondIdentity) return *firstIdentity == *secondIdentity;
    // One file there and one not are two files.
    if (firstIdentity || secondIdentity) return false;
    return resolved(first) == resolved(second);
}

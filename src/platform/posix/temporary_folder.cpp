/*
 * Makes and removes a scratch folder inside the system's temporary folder, or /tmp when that
 * cannot be determined.
 */
#include "platform/temporary_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

std::string createTemporaryFolder(std::string& base) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    base = folder.string();
    std::string pattern = (folder / "slo-XXXXXX").string();
    // mkdtemp writes the unique ending over the X's in place, so pattern then holds the folder's
    // path.
    if (pattern.size() >= PATH_MAX - 16 || !::mkdtemp(pattern.data())) return "";
    return pattern;
}

void removeTemporaryFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

int removeEmptyFolderCall(const char* path) { return ::rmdir(path); }

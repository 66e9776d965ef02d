/*
 * Decides whether an output path can be written and words the reason if not. The path as given is
 * checked first, then the kind of place it leads to, and last, for a file to be replaced or
 * created, the path length and the folder. The first obstacle found is the one returned, and an
 * empty string means none.
 */
#include "io/output_check.h"

#include <cerrno>

#include "log/message_log.h"
#include "platform/files.h"

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string folderRefusal(const std::string& folder) {
    switch (int error = folderRefusesNewFiles(folder)) {
        case 0: return "";
        case ENOENT: return "the folder " + quoted(folder) + " does not exist";
        case ENOTDIR: return quoted(folder) + " is not a folder";
        default: return withSystemReason("the folder " + quoted(folder) + " does not take new files", error);
    }
}

}  // namespace

// "a/b" gives "a", "b" gives ".", "/b" gives "/" and "C:\\b" gives "C:\\", since "C:" alone would
// mean the drive's current folder.
std::string folderOf(const std::string& path) {
    std::size_t separator = path.find_last_of(folderSeparators);
    if (separator == std::string::npos) return ".";
    // The root keeps its separator ("/", "C:\\").
    bool root = separator == 0 || (separator == 2 && path[1] == ':');
    return path.substr(0, root ? separator + 1 : separator);
}

std::string outputRefusal(const std::string& path, const OutputTarget& target) {
    if (path.empty()) return "the name is empty";
    if (target.descriptor < 0 && std::string(folderSeparators).find(path.back()) != std::string::npos)
        return "a name ending in '" + path.substr(path.size() - 1) + "' names a folder";
    switch (target.place) {
        case OutputPlace::stream: return "";
        case OutputPlace::folder: return "it is a folder";
        case OutputPlace::socket: return "it is a socket";
        case OutputPlace::blockDevice: return "it is a disk's device, not a file";
        case OutputPlace::danglingLink: return "it is a symbolic link to " + quoted(target.path) + ", which does not exist";
        case OutputPlace::unreachable:
            if (target.error == ENAMETOOLONG) return withSystemReason("the name is longer than the system takes", target.error);
            return withSystemReason("it cannot be reached", target.error);
        // An existing file goes through the same checks as a new one, because its replacement is
        // first made beside it and so needs a folder that takes new files.
        case OutputPlace::newFile:
        case OutputPlace::regularFile: break;
    }
    // An open descriptor is written into directly, so neither path length nor folder matters.
    if (target.descriptor >= 0) return "";
    // The new file beside the target has a longer name.
    if (target.path.size() + newFileSuffixRoom > longestPath)
        return "the path is longer than the " + std::to_string(longestPath - newFileSuffixRoom) + " bytes a path may have here";
    return folderRefusal(folderOf(target.path));
}

std::string outputRefusal(const std::string& path) { return outputRefusal(path, examineOutput(path.c_str())); }

std::string outputRefusalReport(const std::string& path, const std::string& reason) {
    return "can't write " + quoted(path) + ": " + reason;
}

/*
 * Finds out what an output path leads to before anything is written, and opens the paths that are
 * streams. examineOutput tries the device names first and the file attributes second, and puts the
 * kind of place and any error in an OutputTarget. Failures are errno values made by errnoOf, so
 * they can carry Windows codes as well.
 */
#include "platform/output_places.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "platform/files.h"
#include "platform/internal/system_path.h"
#include "platform/internal/windows_errors.h"

namespace {

bool equalIgnoringCase(std::string_view one, std::string_view other) {
    if (one.size() != other.size()) return false;
    for (std::size_t at = 0; at < one.size(); ++at)
        if (std::toupper(static_cast<unsigned char>(one[at])) != std::toupper(static_cast<unsigned char>(other[at]))) return false;
    return true;
}

// The names Windows keeps for its devices in every folder, and the device
// namespace. A name with an extension ("nul.slo") is left to the system,
// whose versions differ there.
bool namesDevice(const std::string& path) {
    if (path.starts_with("\\\\.\\")) return true;
    std::string_view name(path);
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole path is the
    // name. "C:\tmp\nul" leaves "nul".
    name.remove_prefix(std::min(name.size(), name.find_last_of("/\\:") + 1));
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONOUT$"})
        if (equalIgnoringCase(name, device)) return true;
    // COM1 to COM9 match; COM0 and COM10 do not. The size test comes first because name[3] is
    // read.
    return name.size() == 4 && (equalIgnoringCase(name.substr(0, 3), "COM") || equalIgnoringCase(name.substr(0, 3), "LPT")) &&
           name[3] >= '1' && name[3] <= '9';
}

int errnoOfLastError() { return errnoOf(GetLastError()); }

}  // namespace

OutputTarget examineOutput(const char* path) {
    OutputTarget target;
    target.path = path;
    // Must come before the attributes are asked for: a device name is a stream whatever the system
    // says of the path.
    if (namesDevice(path)) {
        target.place = OutputPlace::stream;
        return target;
    }
    DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        target.error = errnoOfLastError();
        // A missing folder on the way is the folder's to tell.
        target.place = target.error == ENOENT ? OutputPlace::newFile : OutputPlace::unreachable;
        return target;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) target.place = OutputPlace::folder;
    else if (attributes & FILE_ATTRIBUTE_DEVICE) target.place = OutputPlace::stream;
    else target.place = OutputPlace::regularFile;
    target.error = 0;
    return target;
}

// OPEN_EXISTING means that no ordinary file is created when the device is not there.
int openOutputStream(const char* path, const OutputTarget&) {
    HANDLE device = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        errno = errnoOfLastError();
        return -1;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(device), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) CloseHandle(device);
    return descriptor;
}

// Returns 0 when the path is an existing folder, otherwise the errno value. Only existence and
// kind are looked at; no file is tried.
int folderRefusesNewFiles(const std::string& folder) {
    DWORD attributes = GetFileAttributesW(systemPath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return errnoOfLastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : ENOTDIR;
}

// The extended form's limit, less its "\\?\" prefix.
const std::size_t longestPath = 32767 - 4;

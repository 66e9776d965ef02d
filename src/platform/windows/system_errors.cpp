/*
 * Carries Windows error codes through errno and turns them into text for the user. errnoOf maps
 * codes with a C counterpart and shifts the others above windowsErrorBase; systemErrorText tells
 * the ranges apart and undoes the shift. namesDeviceAsFile spots file names that Windows reads as
 * devices, whose error has a text of its own.
 */
#include "platform/system_errors.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/internal/system_path.h"
#include "platform/internal/windows_errors.h"

int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        // ERROR_SHARING_VIOLATION, 32, becomes 1048576 + 32 = 1048608, which systemErrorText turns
        // back into 32.
        default: return windowsErrorBase + static_cast<int>(error);
    }
}

// True only for a device name with an extension: "dir/com1.tar.gz" is cut at its first dot to
// "com1" and matches, while a bare "NUL" gives false.
bool namesDeviceAsFile(std::string_view path) {
    std::string_view name = path.substr(path.find_last_of("/\\:") + 1);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    name = name.substr(0, dot);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    auto is = [&](std::string_view device) {
        // The sizes are compared first because a view has no terminator to stop _strnicmp, and a
        // mere prefix such as "CO" must not match.
        return name.size() == device.size() && _strnicmp(name.data(), device.data(), name.size()) == 0;
    };
    if (is("CON") || is("PRN") || is("AUX") || is("NUL") || is("CONIN$") || is("CONOUT$")) return true;
    return name.size() == 4 && name[3] >= '1' && name[3] <= '9' &&
           (_strnicmp(name.data(), "COM", 3) == 0 || _strnicmp(name.data(), "LPT", 3) == 0);
}

namespace {

// The system's own text, in English where the system has it.
std::string systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores its own buffer's address in text, hence the cast;
    // LocalFree must release it. IGNORE_INSERTS leaves placeholders alone, as no arguments are
    // passed.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) length = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) return "unknown to this program";
    // System texts end with a full stop and a line break, which would split the report's line.
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.' ||
                                message.back() == L' '))
        message.remove_suffix(1);
    // message points into the system's buffer, so the copy has to be made before LocalFree.
    std::string reason = utf8Text(message);
    LocalFree(text);
    return reason;
}

std::string windowsReason(DWORD error) {
    switch (error) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return "the file is in use by another program; close it and try again";
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return "Windows cannot hold this name: no file name may hold any of : * ? \" < > | or a control character";
        case ERROR_WRITE_PROTECT: return "the disk is write-protected";
        case ERROR_NOT_READY: return "the drive is not ready";
        default: return systemMessage(error);
    }
}

}  // namespace

std::string systemErrorText(int error) {
    // This value lies just below the shifted codes, so it needs its own test before the range
    // check.
    if (error == deviceNameErrno)
        return "Windows keeps this name for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, "
               "with any extension); choose another name";
    if (error > windowsErrorBase) {
        const auto code = static_cast<DWORD>(error - windowsErrorBase);
        return "Windows error " + std::to_string(code) + ": " + windowsReason(code);
    }
    return "error " + std::to_string(error) + ": " + std::strerror(error);
}

/*
 * Converts between the program's UTF-8 and the UTF-16 of the wide Windows calls, and puts long
 * paths into the extended form that lifts the MAX_PATH limit.
 */
#include "platform/internal/system_path.h"

std::wstring wideText(std::string_view utf8) {
    // The first call only measures and the second fills. Empty text gives length 0 and an empty
    // result.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string utf8Text(std::wstring_view wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring systemPath(const std::string& path) {
    std::wstring wide = wideText(path);
    // Folders end at MAX_PATH - 12 already.
    if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\?\\")) return wide;
    DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    DWORD got = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // The measuring call counts the terminator and the filling call does not, so success means got
    // < needed.
    if (got == 0 || got >= needed) return wide;
    full.resize(got);
    // "\\server\share" becomes "\\?\UNC\server\share"; "C:\a" becomes "\\?\C:\a".
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::string narrowPath(const std::wstring& path) { return utf8Text(path); }

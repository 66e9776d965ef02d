// Paths between the program's narrow form (UTF-8, whatever the active code
// page) and the wide form of the system calls.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view wide);

// The wide form; a path of nearly MAX_PATH characters or more in the extended
// form ("\\?\C:\...", absolute, with backslashes), which has no such limit:
// the writer's new file beside a target of 254 bytes needs some more.
std::wstring systemPath(const std::string& path);

std::string narrowPath(const std::wstring& path);

// Calls visit(name, attributes) for each entry of folder but "." and "..".
template <class Visit>
void forEachFolderEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    // Closed also when visit throws (memory ran out).
    std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> open(listing, FindClose);
    do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") visit(name, entry.dwFileAttributes);
    } while (FindNextFileW(listing, &entry));
}

/*
 * Makes a folder for this process under the system's temporary folder and later removes it with
 * the files directly in it. An empty result means failure, and base then names the place that was
 * tried.
 */
#include "platform/temporary_folder.h"

#include <string>

#include "platform/windows/system_path.h"

std::string createTemporaryFolder(std::string& base) {
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        base = "%TEMP%";
        return "";
    }
    base = narrowPath(std::wstring(folder, length));
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = std::wstring(folder, length) + L"slo-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount() + attempt);
        if (CreateDirectoryW(name.c_str(), nullptr)) return narrowPath(name);
        // Only a name already taken is worth another attempt; the attempt number changes the
        // name's last part.
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return "";
}

void removeTemporaryFolder(const std::string& path) {
    const std::wstring folder = systemPath(path);
    forEachFolderEntry(folder, [&](const std::wstring& name, DWORD attributes) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + name).c_str());
    });
    // Succeeds only on an empty folder, so the files go first.
    RemoveDirectoryW(folder.c_str());
}

int removeEmptyFolderCall(const char* path) { return RemoveDirectoryW(systemPath(path).c_str()) ? 0 : -1; }

/*
 * Gives the program POSIX-style file calls on top of the Windows API. Paths go through systemPath
 * to the wide functions, and handles become C runtime descriptors that the read, write, flush and
 * close calls take. Both ways of opening meet in openShared, which turns away device names and
 * sets binary mode. Calls that fail with -1 leave the reason in errno, as a C value or as a
 * shifted Windows code from errnoOf.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/internal/system_path.h"
#include "platform/internal/windows_errors.h"

namespace {

// Returns -1 so that a caller can fail in one expression. GetLastError has to be read before
// another system call replaces it.
int failWith(DWORD error) {
    errno = errnoOf(error);
    return -1;
}

// Files are shared for deletion too, as on POSIX: another run may replace
// or remove a file while this one still reads it.
int openShared(const char* path, DWORD access, DWORD creation, int flags) {
    HANDLE file = CreateFileW(systemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Where such a name is the device's, it opens the device or fails.
    const bool deviceName = namesDeviceAsFile(path);
    // A device opened under a name such as "nul.txt" would swallow what is written, so it counts
    // as a failed open. Where the system makes an ordinary file of that name, the type is
    // FILE_TYPE_DISK and the handle stands.
    if (file != INVALID_HANDLE_VALUE && deviceName && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        if (!deviceName) return failWith(GetLastError());
        errno = deviceNameErrno;
        return -1;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    // Until this call succeeds the handle is ours to close; afterwards the descriptor owns it and
    // _close releases both.
    if (descriptor < 0) {
        CloseHandle(file);
        return -1;
    }
    // In text mode the runtime would write "\n" as two bytes and end reading at a Ctrl-Z byte.
    _setmode(descriptor, _O_BINARY);
    return descriptor;
}

// Windows refuses a folder as access denied, which would hide what it is.
void noteFolder(const char* path) {
    // Call this only after a failure, as it refines the errno already set. Reasons other than
    // EACCES stay as they are.
    if (errno != EACCES) return;
    DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) errno = EISDIR;
}

}  // namespace

// The C runtime's stat has no inode here: the volume and the file index are
// the file's identity. Folders open only with backup semantics.
std::optional<FileIdentity> fileIdentity(const char* path) {
    // Access 0 asks for metadata only, so a file that may not be read can still be identified.
    HANDLE file = CreateFileW(systemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return std::nullopt;
    // The high half is widened before the shift: high 1 and low 2 give 0x100000002.
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

int openForReading(const char* path) {
    int descriptor = openShared(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY);
    if (descriptor < 0) noteFolder(path);
    struct _stat64 status {};
    // Catches a folder that did open; one that was refused has had its errno set by noteFolder.
    if (descriptor >= 0 && _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR) {
        _close(descriptor);
        errno = EISDIR;
        return -1;
    }
    return descriptor;
}

std::optional<std::uint64_t> regularFileSize(int descriptor) {
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

bool isReadableRegularFile(const char* path) {
    DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// _read takes at most INT_MAX bytes, so a larger request comes back short and the caller must go
// on from the returned count.
long readFileCall(int descriptor, void* buffer, std::size_t size) {
    return _read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int openFileCall(const char* path, int flags, unsigned) {
    bool creates = (flags & _O_CREAT) != 0;
    // _O_CREAT with _O_EXCL fails on an existing file; _O_CREAT alone opens it with its contents
    // kept.
    DWORD creation = creates ? ((flags & _O_EXCL) ? CREATE_NEW : OPEN_ALWAYS) : OPEN_EXISTING;
    DWORD access = (flags & (_O_WRONLY | _O_RDWR)) ? GENERIC_WRITE : GENERIC_READ;
    return openShared(path, access, creation, flags & (_O_WRONLY | _O_RDWR | _O_RDONLY));
}

// One call writes at most 1 GiB; the caller continues from the returned count.
long writeFileCall(int descriptor, const void* data, std::size_t size) {
    return _write(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
}

int flushFileToDisk(int descriptor) {
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE) return failWith(ERROR_INVALID_HANDLE);
    return FlushFileBuffers(file) ? 0 : failWith(GetLastError());
}

int closeFileCall(int descriptor) { return _close(descriptor); }

// The CRT's rename refuses an existing target.
int replaceFileCall(const char* from, const char* to) {
    const std::wstring target = systemPath(to);
    // Without a flag allowing copies, a move to another volume fails. Write-through makes the call
    // wait until the move is on the disk.
    if (MoveFileExW(systemPath(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    DWORD error = GetLastError();
    // A target another program holds open (the game its dictionary) is
    // refused as access denied too: asking to delete it tells which.
    if (error == ERROR_ACCESS_DENIED) {
        // Opening with DELETE access removes nothing. The probe shares everything, so a sharing
        // violation comes from another holder's handle.
        HANDLE probe = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
        else if (GetLastError() == ERROR_SHARING_VIOLATION)
            error = ERROR_SHARING_VIOLATION;
    }
    // errno must be set before noteFolder looks at it. A sharing violation is not EACCES, so it
    // passes through unchanged.
    failWith(error);
    noteFolder(to);
    return -1;
}

int removeFileCall(const char* path) { return DeleteFileW(systemPath(path).c_str()) ? 0 : failWith(GetLastError()); }

const int newFileFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT;
// Unnamed files are not offered here: the flags are 0 and nameUnnamedFile fails with ENOSYS.
const int unnamedFileFlags = 0;

bool nameUnnamedFile(int, const char*) {
    errno = ENOSYS;
    return false;
}

void takePermissionsOf(const std::string&, int) {}

const std::size_t longestFileName = 255;
const char folderSeparators[] = "/\\";

long currentProcess() { return static_cast<long>(GetCurrentProcessId()); }

namespace {

// A process that cannot be asked (another user's) counts as running.
bool hasEnded(long process) {
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
    // OpenProcess gives this error for an id that no process has.
    if (!handle) return GetLastError() == ERROR_INVALID_PARAMETER;
    // A zero timeout only polls. An ended process can still be opened while someone holds a handle
    // to it, and it is then signalled.
    bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
}

}  // namespace

void removeFilesOfEndedProcesses(const std::string& folder, const std::function<long(const std::string& name)>& makerOf) {
    const std::wstring listed = systemPath(folder);
    forEachFolderEntry(listed, [&](const std::wstring& name, DWORD attributes) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return;
        const long process = makerOf(narrowPath(name));
        // A maker of 0 leaves the file alone. An id since taken by a new process also keeps the
        // file, until a later call finds that one ended.
        if (process == 0 || process == currentProcess() || !hasEnded(process)) return;
        DeleteFileW((listed + L"\\" + name).c_str());
    });
}

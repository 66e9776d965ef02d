// The file calls of the reader and the safe writer, the same on every system:
// bytes go through as they are (no text mode), descriptors are not inherited
// by child processes, a replace puts the new file over an existing target
// and is on disk when it returns, and paths are UTF-8 (on Linux the
// system's own bytes; on Windows turned into the wide names the system calls
// take, so that no code page changes a name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The descriptor of a file opened for reading, or -1 (also for a folder).
int openForReading(const char* path);
// The length of a regular file; none for a pipe or a device.
std::optional<std::uint64_t> regularFileSize(int descriptor);
// Whether path names a regular file this process may read; nothing is opened
// (a FIFO would wait for its writer).
bool isReadableRegularFile(const char* path);
long readFileCall(int descriptor, void* buffer, std::size_t size);  // -1 with errno

// The calls the safe writer makes, as the system has them; open takes the
// flags below.
int openFileCall(const char* path, int flags, unsigned mode);
long writeFileCall(int descriptor, const void* data, std::size_t size);
int flushFileToDisk(int descriptor);
int closeFileCall(int descriptor);
int replaceFileCall(const char* from, const char* to);
int removeFileCall(const char* path);  // safe in a signal handler

// A new file that must not exist yet, opened for writing.
extern const int newFileFlags;
// A file without a name in the folder given to open; 0 where the system
// has none.
extern const int unnamedFileFlags;
// Gives an unnamed file a name; false (errno EEXIST when it is taken) where
// that cannot be done.
bool nameUnnamedFile(int descriptor, const char* path);

// What tells one existing file from another, the same through every path
// that reaches it (links, hard links, other spellings); none when path names
// no file that can be reached.
struct FileIdentity {
    std::uint64_t device;  // POSIX: st_dev; Windows: the volume serial number
    std::uint64_t index;   // POSIX: st_ino; Windows: the file index
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const char* path);

// The new file gets the target's permissions, and its owner and group where
// this process may give them, or a new file's (POSIX only).
void takePermissionsOf(const std::string& target, int descriptor);

// The longest name in a folder.
extern const std::size_t longestFileName;
// What ends a folder's name in a path: "/", on Windows also "\\".
extern const char folderSeparators[];

long currentProcess();

// Removes each regular file of ours in folder whose name makerOf maps to a
// process that is no longer running (0: not a name of ours).
void removeFilesOfEndedProcesses(const std::string& folder, const std::function<long(const std::string& name)>& makerOf);

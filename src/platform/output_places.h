// What the name of an output leads to, looked at before anything is written.
// A file is replaced by a new one; a device, a FIFO or a descriptor this
// process holds is written into as it is, as the shell's redirection does,
// since replacing it would put a plain file in its place.
#pragma once

#include <cstddef>
#include <string>

enum class OutputPlace {
    newFile,      // nothing there yet
    regularFile,  // replaced by the new file (through a link: the file it leads to)
    stream,       // a character device or a FIFO (Windows: NUL, CON…): written straight
    folder,
    socket,
    blockDevice,
    danglingLink,  // a symbolic link to nothing
    unreachable,   // the name cannot be looked up; error says why
};

struct OutputTarget {
    OutputPlace place = OutputPlace::unreachable;
    // Where the new file is made or which file is replaced, links resolved;
    // for a dangling link, what it points to.
    std::string path;
    // One of this process's descriptors named by path (/dev/stdout,
    // /dev/fd/N), written into whatever it holds; otherwise -1.
    int descriptor = -1;
    int error = 0;  // errno, for unreachable
};

OutputTarget examineOutput(const char* path);

// Opens a stream, or a new descriptor of the one named, for writing; -1
// with errno.
int openOutputStream(const char* path, const OutputTarget& target);

// 0 when a new file can be made in folder, else the errno that tells why
// not (ENOENT, ENOTDIR, EACCES, EROFS…).
int folderRefusesNewFiles(const std::string& folder);

// The longest path the system takes, in bytes.
extern const std::size_t longestPath;

// Standard output and error carry the program's bytes as they are, and a
// console shows its UTF-8 texts as UTF-8. On Windows the streams are put in
// binary mode, and a write to a console goes as its characters, so that no
// code page and no split of a letter's bytes between two writes can change
// a letter. A closed pipe on standard output is a failed write, never a
// signal (POSIX: SIGPIPE ignored).
#pragma once

#include <cstdio>
#include <string_view>

void prepareConsole();

// Writes UTF-8 bytes to stream (standard output or error): to a Windows
// console as characters, a letter cut at the end kept for the next write;
// anywhere else the bytes through the stream. False when the write failed
// (errno says why); a console write is not buffered.
bool writeStandardStream(std::FILE* stream, std::string_view bytes);

// Whether the process has a console of its own that no other process shares,
// and reads and writes there: a Windows console program started from the
// desktop, whose window closes when it ends. False on other systems.
bool aloneInConsole();

// Waits until a line (or the end) comes on standard input.
inline void waitForEnter() {
    for (int got = 0; got != EOF && got != '\n';) got = std::getchar();
}

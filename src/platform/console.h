// Standard output and error carry the program's bytes as they are, and a
// console shows its UTF-8 texts as UTF-8. On Windows the streams are put in
// binary mode and the console's output code page is UTF-8 until the program
// ends. A closed pipe on standard output is a failed write, never a signal
// (POSIX: SIGPIPE ignored).
#pragma once

void prepareConsole();

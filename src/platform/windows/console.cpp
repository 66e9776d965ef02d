#include "platform/console.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace {

UINT consoleCodePage = 0;

void restoreCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void prepareConsole() {
    // "\n" stays one byte, as the words of `slo words` and the log are.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreCodePage);
}

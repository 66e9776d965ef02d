#include "platform/interrupts.h"

#include <windows.h>

namespace {

void (*cleanupOnInterruption)() = nullptr;

// Runs in a thread of its own while the program goes on; the system's own
// handler, called next, ends the process.
BOOL WINAPI handleConsoleEvent(DWORD) {
    if (cleanupOnInterruption) cleanupOnInterruption();
    return FALSE;
}

}  // namespace

void onInterruption(void (*cleanup)()) {
    cleanupOnInterruption = cleanup;
    SetConsoleCtrlHandler(handleConsoleEvent, TRUE);
}

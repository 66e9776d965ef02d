/*
 * Runs one cleanup on SIGINT, SIGTERM or SIGHUP, then lets the same signal end the program.
 */
#include "platform/interrupts.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace {

void (*cleanupOnInterruption)() = nullptr;

void cleanUpAndStop(int signal) {
    if (cleanupOnInterruption) cleanupOnInterruption();
    // With the default action back, the raised signal ends the process, and its parent sees which
    // signal did.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void onInterruption(void (*cleanup)()) {
    cleanupOnInterruption = cleanup;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller ignores (nohup, trap '' INT) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        std::signal(signal, cleanUpAndStop);
    }
}

#include "platform/interrupts.h"

#include <csignal>
#include <initializer_list>

namespace {

void (*cleanupOnInterruption)() = nullptr;

void cleanUpAndStop(int signal) {
    if (cleanupOnInterruption) cleanupOnInterruption();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void onInterruption(void (*cleanup)()) {
    cleanupOnInterruption = cleanup;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, cleanUpAndStop);
}

// Memory that runs out anywhere in a stage run or a command ends it as a
// failure, never as an abort: "ZA MALO PAMIECI" in the message log. The
// writers' new files and the scratch folders are removed on the way out, so
// the old files stay as they were and nothing is left behind.
#pragma once

#include <new>

#include "log/refusal.h"

// run's result, or failed after "ZA MALO PAMIECI" in log when memory ran
// out; what the run held is given back on the way out.
template <class Run>
int runWithMemoryGuard(const ConversionLog& log, Run run, int failed = 1) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        logOutOfMemory(log);
        return failed;
    }
}

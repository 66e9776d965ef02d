#include <cstdio>

#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/checked_graph.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/order_file.h"
#include "stages/stage_steps.h"
#include "stages/stages.h"
#include "text/windows1250.h"

void logOrderStageStart() { logLine(windows1250("*** Rozpoczynam wyliczanie sąsiadow w  DAWGu ")); }

void logOrderStageDone(long start) {
    std::snprintf(messageBuffer, scratchBufferSize, windows1250("*** Znalazłem sąsiadów w DAWGu w %ld sekund"),
                  wallClockSeconds() - start);
    logLine(messageBuffer);
}

int computeOrder(SignatureFigures* kept) {
    if (!allocateNodeOrder()) return 1;
    computeSignatures(kept);
    sortNodeOrder();
    return 0;
}

namespace {

int stage2() {
    if (!filesAreDistinct({pathGraph}, {pathOrder}) || !outputsCanBeWritten({pathOrder})) return 1;
    long start = wallClockSeconds();
    logOrderStageStart();
    SignatureFigures figures;
    long sweepSeconds = 0;
    if (loadStage1Graph(figures, sweepSeconds) != 0 || !allocateNodeOrder()) return 1;
    logComputedSignatures(figures, sweepSeconds);
    sortNodeOrder();
    int written = writeOrderFile();
    releaseNodeOrder();
    if (written != 0) return 1;
    logOrderStageDone(start);
    return 0;
}

}  // namespace

int runStage2() { return runWithMemoryGuard(stage2, 1, releaseNodeOrder); }

#include <cstdio>

#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/internal/checked_graph.h"
#include "stages/internal/order_file.h"
#include "stages/internal/stage_steps.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"
#include "text/windows1250.h"

void logOrderStageStart() { logLine(windows1250("*** Rozpoczynam wyliczanie sąsiadow w  DAWGu ")); }

void logOrderStageDone(long start) {
    logLineFormatted(windows1250("*** Znalazłem sąsiadów w DAWGu w %ld sekund"), wallClockSeconds() - start);
}

int computeOrder(NodeStore& store, NodeOrder& nodeOrder, SignatureFigures* kept) {
    if (!allocateNodeOrder(store, nodeOrder)) return 1;
    computeSignatures(store, kept);
    sortNodeOrder(store, nodeOrder);
    return 0;
}

namespace {

int stage2(const ConversionPaths& paths) {
    if (!filesAreDistinct({paths.graph.c_str()}, {paths.order.c_str()}) || !outputsCanBeWritten({paths.order})) return 1;
    long start = wallClockSeconds();
    logOrderStageStart();
    NodeStore store;
    NodeOrder nodeOrder;
    SignatureFigures figures;
    long sweepSeconds = 0;
    if (loadStage1Graph(paths.graph.c_str(), store, figures, sweepSeconds) != 0 || !allocateNodeOrder(store, nodeOrder)) return 1;
    logComputedSignatures(figures, sweepSeconds);
    sortNodeOrder(store, nodeOrder);
    if (writeOrderFile(paths.order.c_str(), nodeOrder) != 0) return 1;
    logOrderStageDone(start);
    return 0;
}

}  // namespace

int runStage2(const ConversionPaths& paths) {
    return runWithMemoryGuard([&paths] { return stage2(paths); });
}

/*
 * Computes the neighbour order of a graph, either from a graph file into an order file or, through
 * computeOrder, for a graph already in memory. Signatures come first in both, then the sort that
 * fills the order.
 */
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

void logOrderStageStart(const ConversionLog& log) { logLine(log, windows1250("*** Rozpoczynam wyliczanie sąsiadow w  DAWGu ").c_str()); }

void logOrderStageDone(long start, const ConversionLog& log) {
    logLineFormatted(log, windows1250("*** Znalazłem sąsiadów w DAWGu w %ld sekund").c_str(), wallClockSeconds(log) - start);
}

int computeOrder(NodeStore& store, NodeOrder& nodeOrder, SignatureFigures* kept, const ConversionLog& log) {
    // The order is allocated before the signatures are computed, so a lack of memory is reported
    // before that work is spent.
    if (!allocateNodeOrder(store, nodeOrder, log)) return 1;
    computeSignatures(store, log, kept);
    sortNodeOrder(store, nodeOrder, log);
    return 0;
}

namespace {

int stage2(const ConversionPaths& paths, const ConversionLog& log) {
    if (!filesAreDistinct({paths.graph.c_str()}, {paths.order.c_str()}, log) || !outputsCanBeWritten({paths.order}, log)) return 1;
    long start = wallClockSeconds(log);
    logOrderStageStart(log);
    NodeStore store;
    NodeOrder nodeOrder;
    SignatureFigures figures;
    long sweepSeconds = 0;
    // Loading already computes the signatures while checking the graph, so computeSignatures is
    // not called again here.
    if (loadStage1Graph(paths.graph.c_str(), store, figures, sweepSeconds, log) != 0 || !allocateNodeOrder(store, nodeOrder, log))
        return 1;
    // Logged only after the allocation, which keeps the lines in the sequence computeOrder gives
    // them.
    logComputedSignatures(figures, log, sweepSeconds);
    sortNodeOrder(store, nodeOrder, log);
    if (writeOrderFile(paths.order.c_str(), nodeOrder, log) != 0) return 1;
    logOrderStageDone(start, log);
    return 0;
}

}  // namespace

int runStage2(const ConversionPaths& paths, const ConversionLog& log) {
    return runWithMemoryGuard(log, [&paths, &log] { return stage2(paths, log); });
}

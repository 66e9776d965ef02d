#include <cstdio>

#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "minimize/compact_graph.h"
#include "minimize/merge.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/checked_graph.h"
#include "stages/dictionary_file.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/order_file.h"
#include "stages/stage_steps.h"
#include "stages/stages.h"
#include "text/windows1250.h"

void logCompactStageStart() { logLine("*** Rozpoczynam kompaktowanie DAWGa "); }

void logCompactStageDone(long start) {
    std::snprintf(messageBuffer, scratchBufferSize, windows1250("*** Skompaktowałem DAWGa w %ld sekund"),
                  wallClockSeconds() - start);
    logLine(messageBuffer);
}

int refuseEmptyGraph() {
    if (nodeCount != 1) return 0;
    // Without a root list there is no dictionary the game could read.
    logLine("BRAK SLOW");
    logRefusal(Refusal(Refusal::Reason::noWords, pathGraph));
    return 1;
}

int compactAndWrite() {
    std::uint64_t leastLive = 0;
    switch (mergeAndPrune(largestLiveCount, &leastLive)) {
        case MergeResult::merged: break;
        case MergeResult::outOfMemory: return 1;
        case MergeResult::tooManyLive: {
            logLine("ZA DUZO WEZLOW");
            // The merge stops once the limit is passed: at the distinct lists,
            // which give the least the layout needs, or later, not knowing how far past.
            Refusal refusal(Refusal::Reason::tooManyRecords, pathDictionary);
            if (leastLive != 0) refusal.size = leastLive + 2;  // positions 0 to liveCount + 1
            refusal.limit = compactGraphCapacity;
            logRefusal(refusal);
            return 1;
        }
    }
    buildCompactGraph();
    return writeDictionaryFile();
}

namespace {

// The signatures are computed, so the order is checked as it is read; the
// verdict waits until the signature lines are logged.
int readOrderOfGraph(const SignatureFigures& figures, long sweepSeconds) {
    OrderCheck order;
    bool checkedOnRead = order.start();
    if (readOrderFile(checkedOnRead ? &order : nullptr) != 0) return 1;
    logComputedSignatures(figures, sweepSeconds);
    if (OrderFault fault = checkedOnRead ? order.fault() : findOrderFault(); fault.found()) {
        logLine("ZLY PLIK SASIADOW");
        refuseOrder(fault);
        return 1;
    }
    return 0;
}

int compact(const SignatureFigures& figures, long sweepSeconds) {
    if (refuseEmptyGraph() != 0 || readOrderOfGraph(figures, sweepSeconds) != 0) return 1;
    return compactAndWrite();
}

int stage3() {
    if (!filesAreDistinct({pathGraph, pathOrder}, {pathDictionary}) || !outputsCanBeWritten({pathDictionary})) return 1;
    long start = wallClockSeconds();
    logCompactStageStart();
    SignatureFigures figures;
    long sweepSeconds = 0;
    if (loadStage1Graph(figures, sweepSeconds) != 0 || !allocateNodeOrder()) return 1;
    int result = compact(figures, sweepSeconds);
    releaseNodeOrder();
    if (result != 0) return result;
    logCompactStageDone(start);
    return 0;
}

}  // namespace

int runStage3() { return runWithMemoryGuard(stage3, 1, releaseNodeOrder); }

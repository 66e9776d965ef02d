#include <cstdio>

#include "graph/node_store.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "minimize/compact_graph.h"
#include "minimize/merge.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/dictionary_file.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/internal/checked_graph.h"
#include "stages/internal/order_file.h"
#include "stages/internal/stage_steps.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"
#include "text/windows1250.h"

void logCompactStageStart() { logLine("*** Rozpoczynam kompaktowanie DAWGa "); }

void logCompactStageDone(long start) {
    logLineFormatted(windows1250("*** Skompaktowałem DAWGa w %ld sekund"), wallClockSeconds() - start);
}

int refuseEmptyGraph(const char* graphPath, const NodeStore& store) {
    if (store.nodeCount != 1) return 0;
    // Without a root list there is no dictionary the game could read.
    logLine("BRAK SLOW");
    logRefusal(Refusal(Refusal::Reason::noWords, graphPath));
    return 1;
}

int compactAndWrite(const char* dictionaryPath, NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t* liveCountKept) {
    std::uint32_t liveCount = 0;
    std::uint64_t leastLive = 0;
    const MergeResult merged = mergeAndPrune(store, nodeOrder, liveCount, largestLiveCount, &leastLive);
    if (liveCountKept) *liveCountKept = liveCount;
    switch (merged) {
        case MergeResult::merged: break;
        case MergeResult::outOfMemory: return 1;
        case MergeResult::tooManyLive: {
            logLine("ZA DUZO WEZLOW");
            // The merge stops once the limit is passed: at the distinct lists,
            // which give the least the layout needs, or later, not knowing how far past.
            Refusal refusal(Refusal::Reason::tooManyRecords, dictionaryPath);
            if (leastLive != 0) refusal.size = leastLive + 2;  // positions 0 to liveCount + 1
            refusal.limit = compactGraphCapacity;
            logRefusal(refusal);
            return 1;
        }
    }
    CompactGraph compact;
    buildCompactGraph(store, liveCount, compact);
    return writeDictionaryFile(dictionaryPath, compact);
}

namespace {

// The signatures are computed, so the order is checked as it is read; the
// verdict waits until the signature lines are logged.
int readOrderOfGraph(const char* orderPath, const char* graphPath, const NodeStore& store, NodeOrder& nodeOrder,
                     const SignatureFigures& figures, long sweepSeconds) {
    OrderCheck order;
    bool checkedOnRead = order.start(store);
    if (readOrderFile(orderPath, graphPath, nodeOrder, checkedOnRead ? &order : nullptr) != 0) return 1;
    logComputedSignatures(figures, sweepSeconds);
    if (OrderFault fault = checkedOnRead ? order.fault() : findOrderFault(store, nodeOrder); fault.found()) {
        logLine("ZLY PLIK SASIADOW");
        refuseOrder(orderPath, graphPath, fault);
        return 1;
    }
    return 0;
}

int compact(const ConversionPaths& paths, NodeStore& store, NodeOrder& nodeOrder, const SignatureFigures& figures,
            long sweepSeconds) {
    if (refuseEmptyGraph(paths.graph.c_str(), store) != 0 ||
        readOrderOfGraph(paths.order.c_str(), paths.graph.c_str(), store, nodeOrder, figures, sweepSeconds) != 0)
        return 1;
    return compactAndWrite(paths.dictionary.c_str(), store, nodeOrder);
}

int stage3(const ConversionPaths& paths) {
    if (!filesAreDistinct({paths.graph.c_str(), paths.order.c_str()}, {paths.dictionary.c_str()}) ||
        !outputsCanBeWritten({paths.dictionary}))
        return 1;
    long start = wallClockSeconds();
    logCompactStageStart();
    NodeStore store;
    NodeOrder nodeOrder;
    SignatureFigures figures;
    long sweepSeconds = 0;
    if (loadStage1Graph(paths.graph.c_str(), store, figures, sweepSeconds) != 0 || !allocateNodeOrder(store, nodeOrder)) return 1;
    int result = compact(paths, store, nodeOrder, figures, sweepSeconds);
    if (result != 0) return result;
    logCompactStageDone(start);
    return 0;
}

}  // namespace

int runStage3(const ConversionPaths& paths) {
    return runWithMemoryGuard([&paths] { return stage3(paths); });
}

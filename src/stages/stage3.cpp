/*
 * Merges a graph by its neighbour order and writes the dictionary. The stage run loads and checks
 * both files first, then joins compactAndWrite, which needs only the store with its signatures and
 * the order. Each step returns nonzero after a refusal, and that stops the ones after it.
 */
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

void logCompactStageStart(const ConversionLog& log) { logLine(log, "*** Rozpoczynam kompaktowanie DAWGa "); }

void logCompactStageDone(long start, const ConversionLog& log) {
    logLineFormatted(log, windows1250("*** Skompaktowałem DAWGa w %ld sekund").c_str(), wallClockSeconds(log) - start);
}

int refuseEmptyGraph(const char* graphPath, const NodeStore& store, const ConversionLog& log) {
    // A count of 1 means no node was added for any word.
    if (store.nodeCount != 1) return 0;
    // Without a root list there is no dictionary the game could read.
    logLine(log, "BRAK SLOW");
    logRefusal(log, Refusal(Refusal::Reason::noWords, graphPath));
    return 1;
}

int compactAndWrite(const char* dictionaryPath, NodeStore& store, const NodeOrder& nodeOrder, const ConversionLog& log,
                    std::uint32_t* liveCountKept) {
    std::uint32_t liveCount = 0;
    std::uint64_t leastLive = 0;
    // The limit lets the merge give up early instead of finishing a graph that cannot fit the
    // layout.
    const MergeResult merged = mergeAndPrune(store, nodeOrder, liveCount, log, largestLiveCount, &leastLive);
    // Copied before the result is examined, so the caller gets the count even when the merge
    // fails.
    if (liveCountKept) *liveCountKept = liveCount;
    switch (merged) {
        case MergeResult::merged: break;
        case MergeResult::outOfMemory: return 1;
        case MergeResult::tooManyLive: {
            logLine(log, "ZA DUZO WEZLOW");
            // The merge stops once the limit is passed: at the distinct lists,
            // which give the least the layout needs, or later, not knowing how far past.
            Refusal refusal(Refusal::Reason::tooManyRecords, dictionaryPath);
            // With leastLive 10 the size is 12, positions 0 to 11. A zero means no such figure is
            // known, and size is then left unset.
            if (leastLive != 0) refusal.size = leastLive + 2;  // positions 0 to liveCount + 1
            refusal.limit = compactGraphCapacity;
            logRefusal(log, refusal);
            return 1;
        }
    }
    CompactGraph compact;
    buildCompactGraph(store, liveCount, compact, log);
    return writeDictionaryFile(dictionaryPath, compact, log);
}

namespace {

// The signatures are computed, so the order is checked as it is read; the
// verdict waits until the signature lines are logged.
int readOrderOfGraph(const char* orderPath, const char* graphPath, const NodeStore& store, NodeOrder& nodeOrder,
                     const SignatureFigures& figures, long sweepSeconds, const ConversionLog& log) {
    // The check works entry by entry against the store, which must therefore hold its signatures
    // before start.
    OrderCheck order;
    // When start returns false, the order is read unchecked and findOrderFault examines it whole
    // afterwards, so no order passes without one of the two checks.
    bool checkedOnRead = order.start(store);
    if (readOrderFile(orderPath, graphPath, nodeOrder, log, checkedOnRead ? &order : nullptr) != 0) return 1;
    logComputedSignatures(figures, log, sweepSeconds);
    if (OrderFault fault = checkedOnRead ? order.fault() : findOrderFault(store, nodeOrder); fault.found()) {
        logLine(log, "ZLY PLIK SASIADOW");
        refuseOrder(orderPath, graphPath, fault, log);
        return 1;
    }
    return 0;
}

int compact(const ConversionPaths& paths, NodeStore& store, NodeOrder& nodeOrder, const SignatureFigures& figures,
            long sweepSeconds, const ConversionLog& log) {
    // The empty graph is refused first, so its order file is never opened.
    if (refuseEmptyGraph(paths.graph.c_str(), store, log) != 0 ||
        readOrderOfGraph(paths.order.c_str(), paths.graph.c_str(), store, nodeOrder, figures, sweepSeconds, log) != 0)
        return 1;
    return compactAndWrite(paths.dictionary.c_str(), store, nodeOrder, log);
}

int stage3(const ConversionPaths& paths, const ConversionLog& log) {
    if (!filesAreDistinct({paths.graph.c_str(), paths.order.c_str()}, {paths.dictionary.c_str()}, log) ||
        !outputsCanBeWritten({paths.dictionary}, log))
        return 1;
    long start = wallClockSeconds(log);
    logCompactStageStart(log);
    NodeStore store;
    NodeOrder nodeOrder;
    SignatureFigures figures;
    long sweepSeconds = 0;
    // The order must be allocated before compact, because readOrderFile takes the number of
    // entries to read from its size.
    if (loadStage1Graph(paths.graph.c_str(), store, figures, sweepSeconds, log) != 0 || !allocateNodeOrder(store, nodeOrder, log))
        return 1;
    int result = compact(paths, store, nodeOrder, figures, sweepSeconds, log);
    // The closing line is logged only when the dictionary was written.
    if (result != 0) return result;
    logCompactStageDone(start, log);
    return 0;
}

}  // namespace

int runStage3(const ConversionPaths& paths, const ConversionLog& log) {
    return runWithMemoryGuard(log, [&paths, &log] { return stage3(paths, log); });
}

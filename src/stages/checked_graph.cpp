#include "stages/internal/checked_graph.h"

#include "graph/graph_check.h"
#include "graph/node_store.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "minimize/signatures.h"
#include "stages/graph_file.h"

int loadStage1Graph(const char* path, NodeStore& store, SignatureFigures& figures, long& sweepSeconds, const ConversionLog& log) {
    LinkCheck links;
    std::uint64_t strayBytes = 0;
    if (readGraphFile(path, store, log, &links, &strayBytes) != 0) return 1;
    // A file whose size did not tell its records (a pipe, or a file that
    // changed while read) was not checked as it came in. The checks that
    // run as the file loads only say whether it passed; a graph they refuse
    // is looked at once more, whole, for the first fault to name.
    bool checkedOnLoad = links.covers(store.nodeCount);
    GraphFault fault = checkedOnLoad && links.passed() ? GraphFault{} : findGraphFault(store);
    bool refused = fault.found() || (checkedOnLoad && !links.passed());
    long start = wallClockSeconds(log);
    if (!refused && !computeCheckedSignatures(store, figures)) {
        refused = true;
        fault = findGraphFault(store);
    }
    if (refused) {
        logLine(log, "ZLY PLIK DAWGA");
        Refusal refusal{Refusal::Reason::badGraph, path};
        refusal.graphFault = fault;
        refusal.size = strayBytes;
        logRefusal(log, refusal);
        return 1;
    }
    sweepSeconds = wallClockSeconds(log) - start;
    return 0;
}

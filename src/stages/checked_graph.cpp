#include "stages/checked_graph.h"

#include "graph/graph_check.h"
#include "graph/node_store.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/signatures.h"
#include "stages/graph_file.h"

int loadStage1Graph(const char* path, NodeStore& store, SignatureFigures& figures, long& sweepSeconds) {
    LinkCheck links;
    if (readGraphFile(path, store, &links) != 0) return 1;
    // A file whose size did not tell its records (a pipe, or a file that
    // changed while read) was not checked as it came in.
    bool linked = links.covers(store.nodeCount) ? links.passed() : isStage1Graph(store);
    long start = wallClockSeconds();
    if (!linked || !computeCheckedSignatures(store, figures)) {
        logLine("ZLY PLIK DAWGA");
        return 1;
    }
    sweepSeconds = wallClockSeconds() - start;
    return 0;
}

#include <utility>

#include "graph/trie_builder.h"
#include "graph/word_table.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "stages/graph_file.h"
#include "stages/order_file.h"
#include "stages/stage_steps.h"
#include "stages/stages.h"

int runStage1Kept(std::string* list, const ListReport* listReport) {
    int result = list ? buildTrieFromList(std::move(*list), listReport) : buildTrie();
    if (result != 0) return result;
    // The later steps read the words from the graph: the table's memory is
    // better spent on theirs.
    WordTable.release();
    return handOnGraphFile();
}

namespace {

// Stage 3 without reading or checking what stage 2 left: the graph is the
// one stage 1 built, the order and the signatures the ones stage 2 computed.
int compactKept(const SignatureFigures& figures) {
    if (refuseEmptyGraph() != 0) return 1;
    logKeptOrderRead();
    logComputedSignatures(figures);
    return compactAndWrite();
}

}  // namespace

int runConversion(std::string* list, const ListReport* listReport) {
    if (runStage1Kept(list, listReport) != 0) return 1;

    long start = wallClockSeconds();
    logOrderStageStart();
    logKeptGraphRead();
    SignatureFigures figures;
    if (computeOrder(&figures) != 0) return 1;
    int result = handOnOrderFile();
    if (result == 0) {
        logOrderStageDone(start);
        start = wallClockSeconds();
        logCompactStageStart();
        logKeptGraphRead();
        result = compactKept(figures);
    }
    releaseNodeOrder();
    if (result != 0) return result;
    logCompactStageDone(start);
    return 0;
}

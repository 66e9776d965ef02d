#include "stages/internal/kept_run.h"

#include <utility>

#include "graph/trie_builder.h"
#include "graph/word_table.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "platform/large_memory.h"
#include "stages/graph_file.h"
#include "stages/internal/order_file.h"
#include "stages/internal/stage_steps.h"
#include "stages/stages.h"

int runStage1Kept(const ConversionPaths& paths, NodeStore& store, const ConversionLog& log, const KeptRun& run) {
    std::string* list = run.list;
    int result = 0;
    {
        // The later steps read the words from the graph: the table's memory
        // is better spent on theirs.
        WordTable words;
        result = list         ? buildTrieFromList(std::move(*list), words, store, log, run.listReport)
                 : run.pieces ? buildTrieFromPieces(*run.pieces, words, store, log, run.listReport)
                              : buildTrie(paths.text.c_str(), words, store, log);
        if (run.counts) run.counts->skippedLongWords = words.skippedLongWords;
    }
    if (result != 0) return result;
    return handOnGraphFile(paths.graph.c_str(), store, log, run.heldFiles);
}

namespace {

// Stage 3 without reading or checking what stage 2 left: the graph is the
// one stage 1 built, the order and the signatures the ones stage 2 computed.
int compactKept(const ConversionPaths& paths, NodeStore& store, const NodeOrder& nodeOrder, const SignatureFigures& figures,
                const ConversionLog& log, std::uint32_t* liveCount) {
    if (refuseEmptyGraph(paths.graph.c_str(), store, log) != 0) return 1;
    logKeptOrderRead(log);
    logComputedSignatures(figures, log);
    return compactAndWrite(paths.dictionary.c_str(), store, nodeOrder, log, liveCount);
}

}  // namespace

int runConversion(const ConversionPaths& paths, const ConversionLog& log, const KeptRun& run) {
    NodeStore store;
    NodeOrder nodeOrder;
    SignatureFigures figures;
    long start = 0;
    {
        // The word table, given back once the trie is built, takes the
        // signatures and the order; what is left of it goes back before
        // stage 3, which needs less than the table held.
        RecycledLargeMemory recycled;
        if (runStage1Kept(paths, store, log, run) != 0) return 1;
        start = wallClockSeconds(log);
        logOrderStageStart(log);
        logKeptGraphRead(store, log);
        if (computeOrder(store, nodeOrder, &figures, log) != 0) return 1;
    }
    if (handOnOrderFile(paths.order.c_str(), nodeOrder, log, run.heldFiles) != 0) return 1;
    logOrderStageDone(start, log);
    start = wallClockSeconds(log);
    logCompactStageStart(log);
    logKeptGraphRead(store, log);
    int result = compactKept(paths, store, nodeOrder, figures, log, run.counts ? &run.counts->liveCount : nullptr);
    if (result != 0) return result;
    logCompactStageDone(start, log);
    return 0;
}

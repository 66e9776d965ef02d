#include "graph/trie_builder.h"
#include "graph/work_buffers.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"

namespace {

int stage1() {
    if (!filesAreDistinct({pathText}, {pathGraph})) return 1;
    WordTable words;
    NodeStore store;
    int result = buildTrie(words, store);
    if (result != 0) return result;
    words.release();
    return writeGraphFile(store);
}

}  // namespace

int runStage1() { return runWithMemoryGuard(stage1); }

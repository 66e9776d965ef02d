#include "graph/trie_builder.h"
#include "graph/work_buffers.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"

namespace {

int stage1() {
    if (!filesAreDistinct({pathText}, {pathGraph}) || !outputsCanBeWritten({pathGraph})) return 1;
    int result = buildTrie();
    if (result != 0) return result;
    return writeGraphFile();
}

}  // namespace

int runStage1() { return runWithMemoryGuard(stage1); }

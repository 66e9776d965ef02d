#include <utility>

#include "graph/trie_builder.h"
#include "graph/work_buffers.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"

namespace {

int stage1(std::string* list) {
    if (!filesAreDistinct({pathText}, {pathGraph}) || !outputsCanBeWritten({pathGraph})) return 1;
    int result = list ? buildTrieFromList(std::move(*list)) : buildTrie();
    if (result != 0) return result;
    return writeGraphFile();
}

}  // namespace

int runStage1() {
    return runWithMemoryGuard([] { return stage1(nullptr); });
}

int runStage1(std::string& list) {
    return runWithMemoryGuard([&list] { return stage1(&list); });
}

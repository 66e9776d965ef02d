#include <utility>

#include "graph/trie_builder.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"

namespace {

int stage1(const ConversionPaths& paths, std::string* list) {
    if (!filesAreDistinct({paths.text.c_str()}, {paths.graph.c_str()}) || !outputsCanBeWritten({paths.graph})) return 1;
    WordTable words;
    NodeStore store;
    int result = list ? buildTrieFromList(std::move(*list), words, store) : buildTrie(paths.text.c_str(), words, store);
    if (result != 0) return result;
    words.release();
    return writeGraphFile(paths.graph.c_str(), store);
}

}  // namespace

int runStage1(const ConversionPaths& paths) {
    return runWithMemoryGuard([&paths] { return stage1(paths, nullptr); });
}

int runStage1(const ConversionPaths& paths, std::string& list) {
    return runWithMemoryGuard([&paths, &list] { return stage1(paths, &list); });
}

/*
 * Turns a word list into a graph file, taking the words from memory when a list is given and from
 * paths.text otherwise. Both entry points run the same steps under the memory guard.
 */
#include <utility>

#include "graph/trie_builder.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"

namespace {

int stage1(const ConversionPaths& paths, std::string* list, const ConversionLog& log) {
    // Paths are checked before the list is read, so a bad output name costs no work.
    if (!filesAreDistinct({paths.text.c_str()}, {paths.graph.c_str()}, log) || !outputsCanBeWritten({paths.graph}, log)) return 1;
    WordTable words;
    NodeStore store;
    int result = list ? buildTrieFromList(std::move(*list), words, store, log) : buildTrie(paths.text.c_str(), words, store, log);
    if (result != 0) return result;
    // The trie no longer needs the word table, so its memory goes before the writing.
    words.release();
    return writeGraphFile(paths.graph.c_str(), store, log);
}

}  // namespace

int runStage1(const ConversionPaths& paths, const ConversionLog& log) {
    return runWithMemoryGuard(log, [&paths, &log] { return stage1(paths, nullptr, log); });
}

int runStage1(const ConversionPaths& paths, std::string& list, const ConversionLog& log) {
    return runWithMemoryGuard(log, [&paths, &list, &log] { return stage1(paths, &list, log); });
}

#include "graph/trie_builder.h"
#include "stages/graph_file.h"
#include "stages/stages.h"

int runStage1() {
    int result = buildTrie();
    if (result != 0) return result;
    return writeGraphFile();
}

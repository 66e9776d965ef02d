// Any bytes as a graph file, through stage 2 and, when it is accepted, on
// through stage 3: a refusal leaves the order file (or the dictionary) as it
// was; an accepted graph gives a dictionary of exactly the graph's words.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graph/graph_check.h"
#include "stages/graph_file.h"
#include "stages/stages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startInput();
    const std::string graph = fuzzPath("slowa.nsk");
    const std::string order = fuzzPath("slowa.sas");
    const std::string dictionary = fuzzPath("slownik.slo");
    writeFileBytes(graph, data, size);
    writeFileBytes(order, oldOutput());
    writeFileBytes(dictionary, oldOutput());
    const ConversionPaths paths{"", graph, order, dictionary};
    const std::vector<std::string> names{"slowa.nsk", "slowa.sas", "slownik.slo"};

    // Stage 2 checks the graph while loading it and computing its signatures:
    // it must come to the verdict of the check in one piece.
    NodeStore loaded;
    const bool stage1Graph = readGraphFile(graph.c_str(), loaded, fuzzLog()) == 0 && isStage1Graph(loaded);
    startInput();
    bool ordered = runStage2(paths, fuzzLog()) == 0;
    checkFolderHolds(names);
    check(ordered == stage1Graph, "stage 2 and isStage1Graph judge the graph differently");
    check(readFileBytes(graph) == Bytes(data, data + size), "stage 2 changed its graph file");
    if (!ordered) {
        checkRefusalLogged();
        check(readFileBytes(order) == oldOutput(), "a refused stage 2 changed the order file");
        // Stage 3 must refuse the same graph, whatever the order file holds.
        check(runStage3(paths, fuzzLog()) != 0, "stage 3 accepted a graph that stage 2 refused");
        checkRefusalLogged();
        check(readFileBytes(dictionary) == oldOutput(), "a refused stage 3 changed the dictionary");
        return 0;
    }
    std::size_t nodes = size / 10;
    check(readFileBytes(order).size() == 4 * (nodes - 1), "the order file has the wrong length");

    std::vector<std::string> expected = graphFileWords(Bytes(data, data + size));
    bool compacted = runStage3(paths, fuzzLog()) == 0;
    checkFolderHolds(names);
    if (!compacted) {
        checkRefusalLogged();
        check(readFileBytes(dictionary) == oldOutput(), "a refused stage 3 changed the dictionary");
        check(nodes == 1, "stage 3 refused a graph and order that stage 2 accepted and wrote");
        return 0;
    }
    checkSameWords(confirmedDictionaryWords(dictionary), expected, "the dictionary does not hold the graph's words");
    return 0;
}

// A valid graph with any bytes as its order file, through stage 3. The first
// byte picks one of a few word lists (their graphs written by stage 1 once),
// the rest is the order file. A refused order leaves the dictionary as it
// was; an accepted one gives a dictionary of exactly the list's words, and
// the order that stage 2 wrote is always accepted.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

struct Graph {
    Bytes graph;
    Bytes order;  // as stage 2 wrote it
    std::vector<std::string> words;
};

const std::string lists[] = {
    "abc\nadc\n",
    "ab\ncb\n",
    // Endings shared across stems, so that merging has lists to join; with
    // a Polish word in Windows-1250 and letters without a code. The seed
    // corpus (fuzz/corpus/make.sh) holds these three lists too.
    "kot\nkota\nkotem\nkoty\nlot\nlota\nlotem\nloty\nrok\nroku\nrokiem\nok\noko\nokiem\n"
    "\xBF\xF3\xB3w\n\xBF\xF3\xB3wia\nvat\nVat\nkov\n",
};
constexpr std::size_t listCount = sizeof lists / sizeof lists[0];

const Graph& graphOf(std::size_t list) {
    static std::vector<Graph> graphs;
    if (graphs.empty()) {
        for (const std::string& text : lists) {
            const std::string words = fuzzPath("lista.txt");
            writeFileBytes(words, reinterpret_cast<const unsigned char*>(text.data()), text.size());
            const ConversionPaths paths{words, fuzzPath("slowa.nsk"), fuzzPath("slowa.sas"), fuzzPath("slownik.slo")};
            check(runStage1(paths, fuzzLog()) == 0 && runStage2(paths, fuzzLog()) == 0, "stages 1 and 2 refused a plain list");
            Graph made{readFileBytes(fuzzPath("slowa.nsk")), readFileBytes(fuzzPath("slowa.sas")), {}};
            made.words = gameWordsOf(wordsOfList(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
            graphs.push_back(made);
            std::remove(words.c_str());
        }
    }
    return graphs[list];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    startInput();
    const std::string graph = fuzzPath("slowa.nsk");
    const std::string order = fuzzPath("slowa.sas");
    const std::string dictionary = fuzzPath("slownik.slo");
    const ConversionPaths paths{"", graph, order, dictionary};
    const Graph& chosen = graphOf(data[0] % listCount);
    startInput();
    writeFileBytes(graph, chosen.graph);
    writeFileBytes(order, data + 1, size - 1);
    writeFileBytes(dictionary, oldOutput());
    const std::vector<std::string> names{"slowa.nsk", "slowa.sas", "slownik.slo"};

    bool compacted = runStage3(paths, fuzzLog()) == 0;
    checkFolderHolds(names);
    check(readFileBytes(graph) == chosen.graph && readFileBytes(order) == Bytes(data + 1, data + size),
          "stage 3 changed one of its input files");
    bool writtenByStage2 = size - 1 >= chosen.order.size() && std::equal(chosen.order.begin(), chosen.order.end(), data + 1);
    if (!compacted) {
        checkRefusalLogged();
        check(readFileBytes(dictionary) == oldOutput(), "a refused stage 3 changed the dictionary");
        check(!writtenByStage2, "stage 3 refused the order stage 2 wrote");
        return 0;
    }
    checkSameWords(confirmedDictionaryWords(dictionary), chosen.words, "the dictionary does not hold the list's words");
    return 0;
}

// Any bytes as a word list, through stage 1 and, when it builds a graph, on
// through stages 2 and 3 and through the minimal layout: every stage accepts
// or refuses; what was refused leaves the earlier output file as it was; a
// dictionary holds exactly the list's words as the game sees them, and for
// a list the game can play the minimal one is no larger than the one of the
// three stages.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "check/dictionary_reader.h"
#include "fuzz_support.h"
#include "minimize/minimal_layout.h"
#include "stages/dictionary_file.h"
#include "stages/graph_file.h"
#include "stages/stages.h"
#include "test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startInput();
    const std::string words = fuzzPath("slowa-win.txt");
    const std::string graph = fuzzPath("slowa.nsk");
    const std::string order = fuzzPath("slowa.sas");
    const std::string dictionary = fuzzPath("slownik.slo");
    writeFileBytes(words, data, size);
    writeFileBytes(graph, oldOutput());
    writeFileBytes(order, oldOutput());
    writeFileBytes(dictionary, oldOutput());
    const ConversionPaths paths{words, graph, order, dictionary};
    const std::vector<std::string> names{"slowa-win.txt", "slowa.nsk", "slowa.sas", "slownik.slo"};

    check(runStage1(paths, fuzzLog()) == 0, "stage 1 refused a readable word list");
    checkFolderHolds(names);
    check(readFileBytes(graph) != oldOutput(), "stage 1 did not write the graph file");

    std::vector<std::string> expected = gameWordsOf(wordsOfList(data, size));
    NodeStore trie;
    check(readGraphFile(graph.c_str(), trie, fuzzLog()) == 0, "the graph of stage 1 could not be read back");
    std::vector<CompactNode> minimal;
    MinimalLayoutReport layout;
    MinimalLayoutResult laidOut = buildMinimalLayout(trie, minimal, layout);
    check(laidOut == MinimalLayoutResult::done || (laidOut == MinimalLayoutResult::noWords && expected.empty()),
          "the minimal layout refused the trie of stage 1");
    if (laidOut == MinimalLayoutResult::done) {
        check(minimal.size() == layout.records, "the minimal layout miscounts its records");
        const std::string smallest = fuzzPath("minimal.slo");
        check(writeDictionaryRecords(smallest.c_str(), minimal.data(), minimal.size(), fuzzLog()), "the minimal layout was not written");
        checkSameWords(confirmedDictionaryWords(smallest, true), expected, "the minimal dictionary does not hold the list's words");
        std::remove(smallest.c_str());
    }

    bool ordered = runStage2(paths, fuzzLog()) == 0;
    checkFolderHolds(names);
    check(ordered, "stage 2 refused the graph stage 1 wrote");

    bool compacted = runStage3(paths, fuzzLog()) == 0;
    checkFolderHolds(names);
    if (!compacted) {
        checkRefusalLogged();
        check(readFileBytes(dictionary) == oldOutput(), "a refused stage 3 changed the dictionary");
        check(expected.empty(), "stage 3 refused a list with words");
        return 0;
    }
    checkSameWords(confirmedDictionaryWords(dictionary), expected, "the dictionary does not hold the list's words");
    // Members of one list with the same code, which the minimal layout joins,
    // can take fewer records apart: only code 0 is shared by several bytes.
    bool playable = std::none_of(expected.begin(), expected.end(), [](const std::string& word) { return word.find('\0') != std::string::npos; });
    if (playable)
        check(readFileBytes(dictionary).size() >= minimal.size() * dictionaryRecordSize,
              "the minimal layout is larger than the dictionary of the three stages");
    return 0;
}

/*
 * Sets up the files of one conversion in a temporary folder, drives the stages over them, and
 * turns files and logs into values a test can compare. Building a ConversionFiles points the
 * shared path buffers at its folder, and the stage runs and loadForMerge find their files through
 * those buffers. It must therefore be built before a stage runs, and building another moves the
 * buffers to the new folder.
 */
#include "conversion_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "graph/graph_check.h"
#include "graph/letter_code.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "reference_signatures.h"
#include "stages/graph_file.h"
#include "stages/internal/order_file.h"
#include "stages/signed_big_endian32.h"
#include "stages/stages.h"
#include "stages/window_paths.h"

ConversionFiles::ConversionFiles()
    : words(folder.file("slowa-win.txt")),
      graph(folder.file("slowa.nsk")),
      order(folder.file("slowa.sas")),
      dictionary(folder.file("slownik.slo")) {
    setAllPaths(words, graph, order, dictionary);
}

std::string wordListText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += word + "\n";
    return text;
}

// ASSERT_EQ returns from this function only: a failed stage 1 skips stage 2, but the calling test
// goes on.
void prepareGraphAndOrder(const ConversionFiles& files, const std::vector<std::string>& words, const ConversionLog& log) {
    writeText(files.words, wordListText(words));
    ASSERT_EQ(runStage1(log), 0);
    ASSERT_EQ(runStage2(log), 0);
}

void convertWords(const ConversionFiles& files, const std::vector<std::string>& words, const ConversionLog& log) {
    prepareGraphAndOrder(files, words, log);
    ASSERT_EQ(runStage3(log), 0);
}

bool loadForMerge(LoadedGraph& graph, const ConversionLog& log) {
    NodeStore& store = graph.store;
    // The chain stops at the first refusal, so the order is allocated only for a graph that passed
    // its check, and read only once it has been allocated.
    if (readGraphFile(pathGraph, store, log) != 0 || !isStage1Graph(store) || !allocateNodeOrder(store, graph.nodeOrder, log) ||
        readOrderFile(pathOrder, pathGraph, graph.nodeOrder, log) != 0)
        return false;
    referenceSignatures(store);
    return isOrderOfGraph(store, graph.nodeOrder);
}

std::vector<std::string> distinctDictionaryWordsOf(const std::filesystem::path& dictionary) {
    std::vector<std::string> words = dictionaryWordsOf(dictionary);
    // unique drops only neighbouring repeats, so this relies on equal words standing together: a,
    // a, b becomes a, b, while a, b, a would stay as it is.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// The numbers follow one another without a header: {3, 5} gives 8 bytes, an empty list none.
Bytes orderFileBytes(const std::vector<std::uint32_t>& nodes) {
    Bytes bytes;
    for (std::uint32_t node : nodes) {
        unsigned char number[4];
        encodeSignedBigEndian32(node, number);
        bytes.insert(bytes.end(), number, number + 4);
    }
    return bytes;
}

std::uint32_t liveCountLogged(const std::string& log) {
    const std::string mark = "(zywych jest ";
    std::size_t at = log.rfind(mark);
    // rfind picks the last report in the log, and stoul stops at the closing bracket, so "(zywych
    // jest 5)" gives 5.
    return at == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(log.substr(at + mark.size())));
}

std::vector<std::string> logLinesStartingWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

const std::string& codedLetters() {
    // Built once, on the first call; the letter of code n stands at index n - 1.
    static const std::string letters = [] {
        std::string all;
        for (int code = 1; code <= 37; ++code) all.push_back(static_cast<char>(letterOfCode(code)));
        return all;
    }();
    return letters;
}

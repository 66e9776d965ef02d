// The four files of one conversion in a folder of their own, with the path
// buffers pointing at them, and the fixtures the stage tests build by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graph/node_store.h"
#include "minimize/node_order.h"
#include "test_support.h"

struct ConversionFiles {
    ConversionFiles();
    TemporaryFolder folder;
    std::filesystem::path words;
    std::filesystem::path graph;
    std::filesystem::path order;
    std::filesystem::path dictionary;
};

// The lines of a word list, each ended by a line feed.
std::string wordListText(const std::vector<std::string>& words);

// Writes the list and runs stages 1 and 2 on it; fails the test unless both succeed.
void prepareGraphAndOrder(const ConversionFiles& files, const std::vector<std::string>& words, const ConversionLog& log);

// All three stages; fails the test unless each succeeds.
void convertWords(const ConversionFiles& files, const std::vector<std::string>& words, const ConversionLog& log);

// A graph and its order, as stage 3 holds them.
struct LoadedGraph {
    NodeStore store;
    NodeOrder nodeOrder;
};

// Stage 3 up to the merge, as it runs: graph and order loaded and checked,
// signatures computed. False when any step refused.
bool loadForMerge(LoadedGraph& graph, const ConversionLog& log);

// The distinct words a dictionary holds as the game sees them: two letters
// without a code read alike, so a dictionary may list one word twice.
std::vector<std::string> distinctDictionaryWordsOf(const std::filesystem::path& dictionary);

Bytes orderFileBytes(const std::vector<std::uint32_t>& nodes);

// The live nodes a stage-3 log reports ("(zywych jest N)"); 0 when it reports none.
std::uint32_t liveCountLogged(const std::string& log);

// The lines of a log text that begin with prefix, without their line breaks.
std::vector<std::string> logLinesStartingWith(const std::string& log, const std::string& prefix);

// The 37 letters that have a code, in code order.
const std::string& codedLetters();

// The three stage runs. Each takes its file names from the paths it is
// given, reports everything in the log it is given, and hands its result on only
// through its file. 0 when the stage did its work; 1 when it stopped, with
// the reason in the log and every earlier output file left as it was. A run
// whose output is one of its inputs is refused before it starts.
#pragma once

#include <cstdint>
#include <string>

#include "graph/node_store.h"
#include "log/conversion_log.h"

// The four files of one conversion, as the system names them; a run reads
// only those it uses.
struct ConversionPaths {
    std::string text;        // the word list
    std::string graph;       // the uncompressed graph file
    std::string order;       // the neighbour order file
    std::string dictionary;  // the dictionary file
};

int runStage1(const ConversionPaths& paths, const ConversionLog& log);  // text -> graph
// runStage1 for the list at paths.text whose bytes are already in memory,
// read otherwise (the window's UTF-8 list, converted): taken from there and
// given back once read.
int runStage1(const ConversionPaths& paths, std::string& list, const ConversionLog& log);
int runStage2(const ConversionPaths& paths, const ConversionLog& log);  // graph -> order
int runStage3(const ConversionPaths& paths, const ConversionLog& log);  // graph + order -> dictionary

// What a conversion in one run counted, for a caller that shows it.
struct ConversionCounts {
    std::uint32_t skippedLongWords = 0;  // words stage 1 left out for their length
    std::uint32_t liveCount = 0;         // the merge's live nodes, as far as it counted them
};

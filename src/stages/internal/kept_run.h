// The stages of one conversion in one run (convertWordList's), which keep
// the graph and the order in memory between them instead of reading back
// their files.
#pragma once

#include <string>

#include "graph/node_store.h"
#include "minimize/node_order.h"
#include "stages/stages.h"

struct ListReport;
class ListPieces;
class HeldStageFiles;

// slo convert's stages in one run. Stage 1's graph stays in memory
// and stage 2's order in memory for the next step: neither is written,
// read back or checked again, except that each is written to paths.graph and
// paths.order when those name files (an empty name names none), the same
// bytes the stage runs write. The log is the stage runs' log.
struct KeptRun {
    // A list whose bytes are already in memory (as its file holds them) is
    // taken from there, not read again, and given back once stage 1 has read
    // it; without one, paths.text is read.
    std::string* list = nullptr;
    // Without one, a list read in pieces (its file, converted on the way)
    // instead of paths.text.
    ListPieces* pieces = nullptr;
    // With either, reports on the list before the log (see buildTrieFromList).
    const ListReport* listReport = nullptr;
    ConversionCounts* counts = nullptr;  // what the steps counted, when given
    // When given, holds the graph and the order files until the caller puts
    // them in place.
    HeldStageFiles* heldFiles = nullptr;
};
int runStage1Kept(const ConversionPaths& paths, NodeStore& store, const ConversionLog& log, const KeptRun& run = {});  // list or text -> store (and graph)
int runConversion(const ConversionPaths& paths, const ConversionLog& log, const KeptRun& run = {});  // list or text -> dictionary (and graph, order)

// writeGraphFile when path names a file (is not empty), otherwise only its
// log lines. Given held, the file is held there until the dictionary is in
// place (see HeldStageFiles).
int handOnGraphFile(const char* path, const NodeStore& store, const ConversionLog& log, HeldStageFiles* held = nullptr);
// readGraphFile's log lines, for the graph kept in memory.
void logKeptGraphRead(const NodeStore& store, const ConversionLog& log);

// writeOrderFile when path names a file, otherwise only its log lines, the
// file held by held when given.
int handOnOrderFile(const char* path, const NodeOrder& nodeOrder, const ConversionLog& log, HeldStageFiles* held = nullptr);
// readOrderFile's log lines, for the order kept in memory.
void logKeptOrderRead(const ConversionLog& log);

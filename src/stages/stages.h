// The three stage runs. Each reads its file names from the path buffers,
// reports everything in the message log, and hands its result on only
// through its file. 0 when the stage did its work; 1 when it stopped, with
// the reason in the log and every earlier output file left as it was. A run
// whose output is one of its inputs is refused before it starts.
#pragma once

#include <string>

struct ListReport;

int runStage1();  // pathText -> pathGraph
// runStage1 for pathText's list whose bytes are already in memory, read
// otherwise (the window's UTF-8 list, converted): taken from there and
// given back once read.
int runStage1(std::string& list);
int runStage2();  // pathGraph -> pathOrder
int runStage3();  // pathGraph + pathOrder -> pathDictionary

// slo convert's stages in one run. Stage 1's graph stays in the NodeStore
// and stage 2's order in memory for the next step: neither is written,
// read back or checked again, except that each is written to pathGraph and
// pathOrder when those name files, the same bytes the stage runs write. The
// log is the stage runs' log. A list whose bytes are already in memory (as
// its file holds them) is taken from there, not read again, and given back
// once stage 1 has read it; without one, pathText is read. With such a
// list, listReport (see buildTrieFromList) reports on it before the log.
int runStage1Kept(std::string* list = nullptr, const ListReport* listReport = nullptr);  // list or pathText -> NodeStore (and pathGraph)
int runConversion(std::string* list = nullptr, const ListReport* listReport = nullptr);  // list or pathText -> pathDictionary (and pathGraph, pathOrder)

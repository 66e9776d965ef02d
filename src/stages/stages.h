// The three stage runs. Each reads its file names from the path buffers,
// reports everything in the message log, and hands its result on only
// through its file. 0 when the stage did its work; 1 when it stopped, with
// the reason in the log and every earlier output file left as it was. A run
// whose output is one of its inputs is refused before it starts.
#pragma once

int runStage1();  // pathText -> pathGraph
int runStage2();  // pathGraph -> pathOrder
int runStage3();  // pathGraph + pathOrder -> pathDictionary

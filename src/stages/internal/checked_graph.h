// The graph file as stages 2 and 3 load it: refused when stage 1 could not
// have written it, before anything walks it, and its signatures computed by
// the sweep that finishes the check.
#pragma once

#include "graph/node_store.h"
#include "log/conversion_log.h"

struct SignatureFigures;

// readGraphFile of path into store, then computeCheckedSignatures, whose lines the caller logs:
// 0 with the figures and the seconds the sweep took; 1 after the reader's
// message or "ZLY PLIK DAWGA".
int loadStage1Graph(const char* path, NodeStore& store, SignatureFigures& figures, long& sweepSeconds, const ConversionLog& log);

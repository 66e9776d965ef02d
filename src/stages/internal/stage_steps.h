// The steps the stage runs share with a conversion in one run, which keeps
// the graph and the order in memory between them.
#pragma once

#include <cstdint>

#include "graph/node_store.h"
#include "log/conversion_log.h"
#include "minimize/node_order.h"

struct SignatureFigures;

// Stage 2's first and last log lines; start is the stage's wall clock.
void logOrderStageStart(const ConversionLog& log);
void logOrderStageDone(long start, const ConversionLog& log);

// Signatures and nodeOrder of the graph in store, figures kept when asked. 1
// after "ZA MALO PAMIECI".
int computeOrder(NodeStore& store, NodeOrder& nodeOrder, SignatureFigures* kept, const ConversionLog& log);

// Stage 3's first and last log lines.
void logCompactStageStart(const ConversionLog& log);
void logCompactStageDone(long start, const ConversionLog& log);

// "BRAK SLOW" and 1 when the graph holds no word; graphPath names its file
// (empty: kept in memory).
int refuseEmptyGraph(const char* graphPath, const NodeStore& store, const ConversionLog& log);

// From the signatures and nodeOrder on: the merge, the layout and the
// dictionary file at dictionaryPath. 0 when written. liveCount, when given,
// gets the merge's count of live nodes, as far as it counted them.
int compactAndWrite(const char* dictionaryPath, NodeStore& store, const NodeOrder& nodeOrder, const ConversionLog& log,
                    std::uint32_t* liveCount = nullptr);

// The steps the stage runs share with a conversion in one run, which keeps
// the graph and the order in memory between them.
#pragma once

struct SignatureFigures;

// Stage 2's first and last log lines; start is the stage's wall clock.
void logOrderStageStart();
void logOrderStageDone(long start);

// Signatures and nodeOrder of the graph in the NodeStore, figures kept when
// asked. 1 after "ZA MALO PAMIECI".
int computeOrder(SignatureFigures* kept);

// Stage 3's first and last log lines.
void logCompactStageStart();
void logCompactStageDone(long start);

// "BRAK SLOW" and 1 when the graph holds no word.
int refuseEmptyGraph();

// From the signatures and nodeOrder on: the merge, the layout and the
// dictionary file. 0 when written.
int compactAndWrite();

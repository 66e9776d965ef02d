// The graph layer does not reach stages, which stands above it.
#include "graph/node_store.h"
#include "stages/stages.h"

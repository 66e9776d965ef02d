// A folder above that reaches into graph's internal headers.
#include "graph/internal/kept.h"

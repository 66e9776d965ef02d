// A public header that passes its folder's internal names on.
#pragma once
#include "graph/internal/kept.h"

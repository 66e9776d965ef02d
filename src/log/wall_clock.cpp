/*
 * Asks the log's own clock, or std::time when none is set.
 */
#include "log/wall_clock.h"

#include <ctime>

long wallClockSeconds(const ConversionLog& log) { return log.clock ? log.clock() : static_cast<long>(std::time(nullptr)); }

// Wall-clock seconds for the timing lines of the log, by the log's clock.
#pragma once

#include "log/conversion_log.h"

long wallClockSeconds(const ConversionLog& log);

#include "log/wall_clock.h"

#include <ctime>

namespace {
long realClock() { return static_cast<long>(std::time(nullptr)); }
WallClock currentClock = realClock;
}  // namespace

long wallClockSeconds() { return currentClock(); }
void setWallClock(WallClock clock) { currentClock = clock ? clock : realClock; }

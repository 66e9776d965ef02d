// Wall-clock seconds for the timing lines of the log. Tests replace the clock
// so that a run's whole log can be compared without a second boundary
// falling inside it.
#pragma once

using WallClock = long (*)();

long wallClockSeconds();
void setWallClock(WallClock clock);  // nullptr restores the real clock

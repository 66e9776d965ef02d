// Where one conversion reports, and the clock it times itself by. Each front
// end makes its own and hands it to every step that reports, so that two
// conversions at once each have a log of their own. The message log
// receives the progress lines of the stages (Windows-1250 bytes); the error
// log the file layer's own reports of a failed open, read, write or close,
// naming the file; the refusal log why a stage refused (log/refusal.h). A
// sink left empty drops its texts.
#pragma once

#include <functional>
#include <string_view>

struct Refusal;

using LogSink = std::function<void(std::string_view windows1250Text)>;
using RefusalSink = std::function<void(const Refusal&)>;
// Wall-clock seconds for the timing lines. Tests give a clock of their own
// so that a run's whole log can be compared without a second boundary
// falling inside it.
using WallClock = std::function<long()>;

struct ConversionLog {
    LogSink messages{};
    LogSink errors{};
    RefusalSink refusals{};
    WallClock clock{};  // empty: the real clock
};

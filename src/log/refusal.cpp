#include "log/refusal.h"

#include <utility>

#include "log/message_log.h"

namespace {
RefusalSink refusalSink;
}  // namespace

void setRefusalLog(RefusalSink sink) { refusalSink = std::move(sink); }

void logRefusal(const Refusal& refusal) {
    if (refusalSink) refusalSink(refusal);
}

void logOutOfMemory() {
    logLine("ZA MALO PAMIECI");
    logRefusal(Refusal(Refusal::Reason::outOfMemory));
}

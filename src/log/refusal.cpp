/*
 * Reports refusals to the conversion's sink; running out of memory also writes a message line
 * first.
 */
#include "log/refusal.h"

#include "log/message_log.h"

void logRefusal(const ConversionLog& log, const Refusal& refusal) {
    if (log.refusals) log.refusals(refusal);
}

void logOutOfMemory(const ConversionLog& log) {
    logLine(log, "ZA MALO PAMIECI");
    logRefusal(log, Refusal(Refusal::Reason::outOfMemory));
}

/*
 * Passes texts to the sinks of a conversion's log and does nothing where a sink is empty. The
 * printf-style functions format into a local buffer and then take the same path as plain text,
 * while system errors get their reason appended before they reach the error sink.
 */
#include "log/message_log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system_errors.h"

void logText(const ConversionLog& log, const char* text) {
    if (log.messages) log.messages(text);
}

void logLine(const ConversionLog& log, const char* text) {
    logText(log, text);
    logText(log, "\n");
}

namespace {

// As large as the stages' messages ever were.
constexpr std::size_t messageSize = 1026;

// The 0 in the attribute tells the compiler that a va_list's arguments can't be checked here, only
// the format.
[[gnu::format(printf, 3, 0)]] void logFormatted(const ConversionLog& log, bool lineBreak, const char* format, std::va_list arguments) {
    char message[messageSize];
    std::vsnprintf(message, sizeof message, format, arguments);
    if (lineBreak) logLine(log, message);
    else logText(log, message);
}

}  // namespace

void logTextFormatted(const ConversionLog& log, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    logFormatted(log, false, format, arguments);
    va_end(arguments);
}

void logLineFormatted(const ConversionLog& log, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    logFormatted(log, true, format, arguments);
    va_end(arguments);
}

void logError(const ConversionLog& log, std::string_view text) {
    if (log.errors) log.errors(text);
}

void logSystemError(const ConversionLog& log, const std::string& text, int error) { logError(log, withSystemReason(text, error)); }

std::string withSystemReason(const std::string& text, int error) {
    // Callers that clear errno before a call pass 0 when the call failed without setting it, and
    // no reason is then made up.
    if (error == 0) return text;
    return text + " (" + systemErrorText(error) + ")";
}

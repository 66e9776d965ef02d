#include "log/message_log.h"

#include <utility>

#include "platform/system_errors.h"

namespace {
LogSink messageSink;
LogSink errorSink;
}  // namespace

void setMessageLog(LogSink sink) { messageSink = std::move(sink); }
void setErrorLog(LogSink sink) { errorSink = std::move(sink); }

void logText(const char* text) {
    if (messageSink) messageSink(text);
}

void logLine(const char* text) {
    logText(text);
    logText("\n");
}

void logError(std::string_view text) {
    if (errorSink) errorSink(text);
}

void logSystemError(const std::string& text, int error) { logError(withSystemReason(text, error)); }

std::string withSystemReason(const std::string& text, int error) {
    if (error == 0) return text;
    return text + " (" + systemErrorText(error) + ")";
}

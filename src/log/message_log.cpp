#include "log/message_log.h"

#include <cstdarg>
#include <cstdio>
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

namespace {

// As large as the stages' messages ever were.
constexpr std::size_t messageSize = 1026;

}  // namespace

void logTextFormatted(const char* format, ...) {
    char message[messageSize];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    logText(message);
}

void logLineFormatted(const char* format, ...) {
    char message[messageSize];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    logLine(message);
}

void logError(std::string_view text) {
    if (errorSink) errorSink(text);
}

void logSystemError(const std::string& text, int error) { logError(withSystemReason(text, error)); }

std::string withSystemReason(const std::string& text, int error) {
    if (error == 0) return text;
    return text + " (" + systemErrorText(error) + ")";
}

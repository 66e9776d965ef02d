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

[[gnu::format(printf, 2, 0)]] void logFormatted(bool lineBreak, const char* format, std::va_list arguments) {
    char message[messageSize];
    std::vsnprintf(message, sizeof message, format, arguments);
    if (lineBreak) logLine(message);
    else logText(message);
}

}  // namespace

void logTextFormatted(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    logFormatted(false, format, arguments);
    va_end(arguments);
}

void logLineFormatted(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    logFormatted(true, format, arguments);
    va_end(arguments);
}

void logError(std::string_view text) {
    if (errorSink) errorSink(text);
}

void logSystemError(const std::string& text, int error) { logError(withSystemReason(text, error)); }

std::string withSystemReason(const std::string& text, int error) {
    if (error == 0) return text;
    return text + " (" + systemErrorText(error) + ")";
}

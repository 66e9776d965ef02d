// Writing to a conversion's message log and error log (log/conversion_log.h).
#pragma once

#include <string>
#include <string_view>

#include "log/conversion_log.h"

// Appends text to the message log, without a line break.
void logText(const ConversionLog& log, const char* text);
// Appends text and then, as a second append, a line break.
void logLine(const ConversionLog& log, const char* text);

// logText and logLine of a printf-style message, cut at 1025 bytes.
[[gnu::format(printf, 2, 3)]] void logTextFormatted(const ConversionLog& log, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void logLineFormatted(const ConversionLog& log, const char* format, ...);

// Writes one report to the error log.
void logError(const ConversionLog& log, std::string_view text);

// Writes the report of a failed system call to the error log with the
// system's reason, as the toolkit's own file errors give it:
// "REPORT (error N: reason)" (systemErrorText). error is the call's errno;
// 0 adds nothing.
void logSystemError(const ConversionLog& log, const std::string& text, int error);
// text with the system's reason as logSystemError gives it.
std::string withSystemReason(const std::string& text, int error);

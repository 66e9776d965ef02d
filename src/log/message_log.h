// Where the conversion reports. The message log receives the progress lines of
// the stages (Windows-1250 bytes); the error log receives the file layer's own
// reports of a failed open, read, write or close, naming the file. The window
// and the command line each install their sinks; with none installed the
// texts are dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

using LogSink = std::function<void(std::string_view windows1250Text)>;

void setMessageLog(LogSink sink);
void setErrorLog(LogSink sink);

// Appends text to the message log, without a line break.
void logText(const char* text);
// Appends text and then, as a second append, a line break.
void logLine(const char* text);

// logText and logLine of a printf-style message, cut at 1025 bytes.
[[gnu::format(printf, 1, 2)]] void logTextFormatted(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void logLineFormatted(const char* format, ...);

// Writes one report to the error log.
void logError(std::string_view text);

// Writes the report of a failed system call to the error log with the
// system's reason, as the toolkit's own file errors give it:
// "REPORT (error N: reason)" (systemErrorText). error is the call's errno;
// 0 adds nothing.
void logSystemError(const std::string& text, int error);
// text with the system's reason as logSystemError gives it.
std::string withSystemReason(const std::string& text, int error);

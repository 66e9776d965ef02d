// What the commands of slo print: reports and words on standard output,
// failures on standard error after "slo: ".
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "filter/list_encoding.h"

// Bytes on standard output; flushed at a line end when asked, for a log
// that shows as it grows.
void writeOut(std::string_view bytes, bool flushAtLineEnd = false);

// "1 word", "2 words": count with the noun in its number.
std::string counted(std::uint64_t count, const char* one, const char* many);

// A word of a list (Windows-1250 bytes) for the terminal, as UTF-8: control
// bytes, bytes without a character and the backslash escaped as C writes
// them (\r, \x1b, \\), so that no word of a list can drive the terminal.
std::string shownListWord(const std::string& windows1250Bytes);

// shownListWord for a word of a UTF-8 list: control characters and those
// that turn the text's direction escaped (\u202e).
std::string shownUtf8Word(const std::string& utf8Bytes);

// One line on standard output.
void say(const std::string& text);

// One line on standard error, after what standard output holds so far.
void complain(const std::string& text);

// Whether everything written to standard output reached it; when not, says
// so on standard error, with the system's reason (or reasonSeen, the errno
// of writes made past writeOut).
bool standardOutputWritten(int reasonSeen = 0);

// Words of a dictionary on standard output, one a line as `slo
// words` writes them, in blocks, converted to UTF-8 when asked.
class WordPrinter {
public:
    explicit WordPrinter(ListEncoding encoding) : encoding_(encoding) {}
    // The caller flushes at its end. While unwinding (memory ran out) the
    // words are dropped: a flush needs memory too, and a throw from here
    // would end the program.
    ~WordPrinter() {
        if (std::uncaught_exceptions() == 0) flush();
    }
    WordPrinter(const WordPrinter&) = delete;
    WordPrinter& operator=(const WordPrinter&) = delete;
    // A word as letter codes, after prefix (Windows-1250 bytes).
    void print(std::string_view codes, std::string_view prefix = {});
    void flush();

private:
    ListEncoding encoding_;
    std::string block_;
};

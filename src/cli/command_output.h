// What the commands of slo print: reports and words on standard output,
// failures on standard error after "slo: ".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "filter/list_encoding.h"

// The stages' message log on standard output as UTF-8, the file layer's
// reports on standard error, each report a line.
void printLogsOnStandardStreams();

// One line on standard output.
void say(const std::string& text);

// One line on standard error, after what standard output holds so far.
void complain(const std::string& text);

// Words of a dictionary on standard output (or out), one a line as `slo
// words` writes them, in blocks, converted to UTF-8 when asked.
class WordPrinter {
public:
    explicit WordPrinter(ListEncoding encoding, std::FILE* out = stdout) : encoding_(encoding), out_(out) {}
    ~WordPrinter() { flush(); }
    WordPrinter(const WordPrinter&) = delete;
    WordPrinter& operator=(const WordPrinter&) = delete;
    // A word as letter codes, after prefix (Windows-1250 bytes).
    void print(std::string_view codes, std::string_view prefix = {});
    void flush();

private:
    ListEncoding encoding_;
    std::FILE* out_;
    std::string block_;
};

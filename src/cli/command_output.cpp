#include "cli/command_output.h"

#include <cstdio>

#include "check/dictionary_reader.h"
#include "text/windows1250.h"

void say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

void complain(const std::string& text) {
    std::fflush(stdout);
    std::fputs(("slo: " + text + "\n").c_str(), stderr);
}

void WordPrinter::print(std::string_view codes, std::string_view prefix) {
    block_ += prefix;
    block_ += wordOfGameWord(codes);
    block_.push_back('\n');
    if (block_.size() > (1 << 20)) flush();
}

void WordPrinter::flush() {
    std::string shown = encoding_ == ListEncoding::utf8 ? windows1250ToUtf8(block_) : block_;
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    block_.clear();
}

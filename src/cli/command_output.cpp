/*
 * Converts Windows-1250 text to UTF-8 for standard output and sends error lines to standard error.
 * Both error writers flush standard output first, so the two streams keep their order on a shared
 * terminal. WordPrinter gathers its words in a block of its own, which that flush does not reach.
 */
#include "cli/command_output.h"

#include <cstdio>

#include "check/dictionary_reader.h"
#include "log/message_log.h"
#include "text/windows1250.h"

namespace {

void printMessage(std::string_view windows1250Text) {
    std::string shown = windows1250ToUtf8(windows1250Text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    if (!shown.empty() && shown.back() == '\n') std::fflush(stdout);
}

void printError(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

void printLogsOnStandardStreams() {
    setMessageLog(printMessage);
    setErrorLog(printError);
}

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
    // The block goes out once it passes 1 << 20 = 1,048,576 bytes, checked after the line end, so
    // it is cut between words.
    if (block_.size() > (1 << 20)) flush();
}

void WordPrinter::flush() {
    std::string shown = encoding_ == ListEncoding::utf8 ? windows1250ToUtf8(block_) : block_;
    std::fwrite(shown.data(), 1, shown.size(), out_);
    block_.clear();
}

/*
 * Sends the program's text to the standard streams and makes words fit to show on a terminal.
 * Output goes through writeStandardStream; writeOut remembers the first failure, and
 * standardOutputWritten reports it at the end. WordPrinter gathers words into blocks and hands
 * each block to writeOut.
 */
#include "report/command_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "check/dictionary_reader.h"
#include "platform/console.h"
#include "text/utf8.h"
#include "text/windows1250.h"

namespace {

// The reason of the first failed write: later calls may say nothing.
int outputFailure = 0;

}  // namespace

void writeOut(std::string_view bytes, bool flushAtLineEnd) {
    bool written = writeStandardStream(stdout, bytes);
    if (written && flushAtLineEnd && !bytes.empty() && bytes.back() == '\n') written = std::fflush(stdout) == 0;
    if (!written && outputFailure == 0) outputFailure = errno;
}

// Zero takes the plural: "0 words".
std::string counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string shownListWord(const std::string& windows1250Bytes) {
    std::string shown;
    std::string plain;  // bytes shown as they are, converted together
    // unsigned char keeps bytes from 0x80 up positive, as the comparisons and the \x escape need.
    for (unsigned char byte : windows1250Bytes) {
        const bool noCharacter = byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
        if (byte >= 0x20 && byte != 0x7F && byte != '\\' && !noCharacter) {
            plain.push_back(static_cast<char>(byte));
            continue;
        }
        // The waiting plain bytes must go out before the escape, or the word's order would change.
        shown += windows1250ToUtf8(plain);
        plain.clear();
        char escape[8];
        if (byte == '\r' || byte == '\t' || byte == '\\')
            std::snprintf(escape, sizeof escape, "\\%c", byte == '\r' ? 'r' : byte == '\t' ? 't' : '\\');
        else
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        shown += escape;
    }
    return shown + windows1250ToUtf8(plain);
}

std::string shownUtf8Word(const std::string& utf8Bytes) {
    std::string shown;
    for (std::size_t at = 0; at < utf8Bytes.size();) {
        const auto byte = static_cast<unsigned char>(utf8Bytes[at]);
        // A negative result marks bytes that do not decode. Just one byte is then escaped and
        // skipped, so reading resumes at the next: a stray 0xFF shows as \xff.
        const long codePoint = byte < 0x80 ? byte : codePointAt(std::string_view(utf8Bytes).substr(at, 4));
        const std::size_t length = codePoint < 0 ? 1 : static_cast<std::size_t>(utf8Length(codePoint));
        char escape[24] = "";
        if (codePoint == '\r' || codePoint == '\t' || codePoint == '\\')
            std::snprintf(escape, sizeof escape, "\\%c", codePoint == '\r' ? 'r' : codePoint == '\t' ? 't' : '\\');
        else if (codePoint < 0 || codePoint < 0x20)
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        else if ((codePoint >= 0x7F && codePoint <= 0x9F) || (codePoint >= 0x202A && codePoint <= 0x202E) ||
                 (codePoint >= 0x2066 && codePoint <= 0x2069))
            std::snprintf(escape, sizeof escape, "\\u%04lx", codePoint);
        // An empty escape means that the character is copied with all its bytes.
        if (escape[0] != '\0')
            shown += escape;
        else
            shown.append(utf8Bytes, at, length);
        at += length;
    }
    return shown;
}

void say(const std::string& text) { writeOut(text + "\n"); }

void complain(const std::string& text) {
    // Keeps the message after the output that came before it when both streams share a terminal.
    std::fflush(stdout);
    writeStandardStream(stderr, "slo: " + text + "\n");
}

bool standardOutputWritten(int reasonSeen) {
    // Cleared so that an old errno is not taken for the flush's reason.
    errno = 0;
    bool flushed = std::fflush(stdout) == 0;
    // The first recorded failure wins, then the flush's own, then what the caller saw.
    int reason = outputFailure ? outputFailure : errno ? errno : reasonSeen;
    if (flushed && !std::ferror(stdout)) return true;
    writeStandardStream(stderr,
                        "slo: can't write to standard output" + (reason ? ": " + std::string(std::strerror(reason)) : "") + "\n");
    return false;
}

void WordPrinter::print(std::string_view codes, std::string_view prefix) {
    block_ += prefix;
    block_ += wordOfGameWord(codes);
    block_.push_back('\n');
    // Past 1 MiB the block goes out, which bounds memory however many words there are.
    if (block_.size() > (1 << 20)) flush();
}

void WordPrinter::flush() {
    // The block stays in Windows-1250 until here, one byte to a character, so no character is
    // split between blocks.
    std::string shown = encoding_ == ListEncoding::utf8 ? windows1250ToUtf8(block_) : block_;
    writeOut(shown);
    block_.clear();
}

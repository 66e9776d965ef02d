#include "filter/list_encoding.h"

#include <cstdio>

#include "text/utf8.h"
#include "text/windows1250.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool utf8ListToWindows1250(std::string_view utf8, std::string& out, EncodingProblem& problem) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::size_t failedAt = 0;
    if (utf8ToWindows1250(utf8, out, failedAt)) return true;

    std::size_t lineStart = 0;
    problem.line = 1;
    for (std::size_t at = 0; at < failedAt; ++at)
        if (utf8[at] == '\n') {
            ++problem.line;
            lineStart = at + 1;
        }
    problem.column = 1;
    for (std::size_t at = lineStart; at < failedAt; ++at)
        if (!isContinuation(static_cast<unsigned char>(utf8[at]))) ++problem.column;
    long codePoint = codePointAt(utf8.substr(failedAt));
    if (codePoint < 0) {
        problem.what = "not UTF-8";
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "U+%04lX has no Windows-1250 form", codePoint);
        problem.what = text;
    }
    return false;
}

bool looksLikeUtf8(std::string_view text) {
    bool multibyte = false;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        long codePoint = codePointAt(text.substr(at, 4));
        if (codePoint < 0) return false;
        multibyte = true;
        at += static_cast<std::size_t>(utf8Length(codePoint));
    }
    return multibyte;
}

std::string describe(const EncodingProblem& problem) {
    return "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": " + problem.what;
}

#include "filter/list_encoding.h"

#include <cstdio>

#include "text/windows1250.h"

namespace {

// The code point of the UTF-8 sequence at the start of bytes, or -1 when the
// bytes there are not a whole, shortest-form sequence.
long codePointAt(std::string_view bytes) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.empty()) return -1;
    unsigned char lead = byte(0);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || bytes.size() < length) return -1;
    long value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) return -1;
        value = (value << 6) | (byte(at) & 0x3F);
    }
    static constexpr long smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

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
        at += codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    }
    return multibyte;
}

std::string describe(const EncodingProblem& problem) {
    return "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": " + problem.what;
}

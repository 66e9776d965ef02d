/*
 * Turns UTF-8 word lists into Windows-1250 and says where and why a character stops that. The
 * whole text is tried in one call first; when that fails, the text is walked from one failure to
 * the next, and the lines holding an unconvertible character are counted, sampled and left out of
 * the result. Bytes that are not UTF-8 end the walk at once, whether or not lines may be skipped.
 * The describe functions turn the collected places into the text of a report.
 */
#include "filter/list_encoding.h"

#include <cstdio>

#include "text/utf8.h"
#include "text/windows1250.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

namespace {

// Where the character at `at` stands: its line (lines before `from` counted
// in `line`) and its column, and what keeps it from Windows-1250.
EncodingProblem problemAt(std::string_view utf8, std::size_t lineStart, std::size_t at, std::size_t line) {
    EncodingProblem problem;
    problem.line = line;
    problem.column = 1;
    // Columns count characters, so continuation bytes are passed over: in "żу" the second
    // character starts at byte 2 of the line and gets column 2.
    for (std::size_t byte = lineStart; byte < at; ++byte)
        if (!isContinuation(static_cast<unsigned char>(utf8[byte]))) ++problem.column;
    problem.codePoint = codePointAt(utf8.substr(at));
    if (problem.codePoint < 0) {
        problem.what = "not UTF-8";
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "U+%04lX has no Windows-1250 form", problem.codePoint);
        problem.what = text;
    }
    return problem;
}

// Characters that show nothing of their own, or act on the text around them
// (controls, joiners, direction marks, marks that combine with the quote).
bool showsAsItself(long codePoint) {
    const long hidden[][2] = {{0x7F, 0x9F},     {0x300, 0x36F},   {0x61C, 0x61C},   {0x180E, 0x180E},
                              {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0xFE00, 0xFE0F},
                              {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFB}, {0xE000, 0xF8FF}, {0xE0000, 0x10FFFF}};
    for (const auto& range : hidden)
        if (codePoint >= range[0] && codePoint <= range[1]) return false;
    return true;
}

// U+00F1 takes two bytes: the lead is 0xC0 | 3 = 0xC3, the tail 0x80 | 0x31 = 0xB1.
std::string utf8Of(long codePoint) {
    std::string bytes;
    const int length = utf8Length(codePoint);
    if (length == 1) return std::string(1, static_cast<char>(codePoint));
    static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    bytes.push_back(static_cast<char>(leads[length] | (codePoint >> (6 * (length - 1)))));
    for (int tail = length - 2; tail >= 0; --tail) bytes.push_back(static_cast<char>(0x80 | ((codePoint >> (6 * tail)) & 0x3F)));
    return bytes;
}

// "line L, column C: 'ñ' (U+00F1)"
std::string placeAndCharacter(const EncodingProblem& problem) {
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04lX", problem.codePoint);
    std::string text = "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": ";
    // A character that would not show, or would disturb the quotes around it, is given by its code
    // point alone.
    if (!showsAsItself(problem.codePoint)) return text + codePoint;
    text += '\'';
    text += utf8Of(problem.codePoint);
    text += "' (";
    text += codePoint;
    text += ')';
    return text;
}

}  // namespace

bool utf8ListToWindows1250(std::string_view utf8, std::string& out, EncodingProblem& problem, UnconvertibleLines* unconvertible,
                           bool skipUnconvertible) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    return utf8LinesToWindows1250(utf8, 1, out, problem, unconvertible, skipUnconvertible);
}

bool utf8LinesToWindows1250(std::string_view utf8, std::size_t firstLine, std::string& out, EncodingProblem& problem,
                            UnconvertibleLines* unconvertible, bool skipUnconvertible) {
    std::size_t failedAt = 0;
    // On this path unconvertible is not written: it keeps what the caller had in it.
    if (utf8ToWindows1250(utf8, out, failedAt)) return true;

    // Such a list is converted on from the end of each line that holds one,
    // piece holding what a call converted before it failed.
    UnconvertibleLines found;
    std::string piece;
    piece.swap(out);
    std::size_t from = 0;
    std::size_t line = firstLine;  // the line number at `from`
    while (true) {
        // failedAt counts from the start of the text last given to utf8ToWindows1250, which begins
        // at from.
        const std::size_t failed = from + failedAt;
        std::size_t lineStart = from;
        // With the failure at from itself the line starts there; failed - 1 would lie before the
        // piece, and for 0 it would wrap round.
        if (failed > from) {
            std::size_t lineFeed = utf8.rfind('\n', failed - 1);
            if (lineFeed != std::string_view::npos && lineFeed >= from) lineStart = lineFeed + 1;
        }
        for (std::size_t at = from; at < lineStart; ++at) line += utf8[at] == '\n';
        EncodingProblem here = problemAt(utf8, lineStart, failed, line);
        // This comes before any skipping: one bad byte refuses the list even when lines may be
        // left out.
        if (here.codePoint < 0) {
            problem = here;
            return false;
        }
        // A line feed is one byte in both forms: piece's lines before the
        // failed one end at its last.
        std::size_t pieceLineFeed = piece.rfind('\n');
        // For "kot\nñu\npies\n" the failure is at byte 4 and out gets "kot\n"; the walk goes on at
        // byte 8, and out ends as "kot\npies\n".
        out.append(piece, 0, pieceLineFeed == std::string::npos ? 0 : pieceLineFeed + 1);
        const std::size_t lineEnd = utf8.find('\n', failed);
        // Only the examples are limited; count goes on to the last such line.
        if (found.first.size() < unconvertibleExampleCount) {
            std::string_view word = utf8.substr(lineStart, (lineEnd == std::string_view::npos ? utf8.size() : lineEnd) - lineStart);
            if (word.ends_with('\r')) word.remove_suffix(1);
            found.first.push_back(here);
            found.words.emplace_back(word);
        }
        ++found.count;
        if (lineEnd == std::string_view::npos) break;
        from = lineEnd + 1;
        ++line;
        if (utf8ToWindows1250(utf8.substr(from), piece, failedAt)) {
            out.append(piece);
            break;
        }
    }
    // Handed over before the decision, so that the count and the examples are there for a refused
    // list too.
    if (unconvertible) *unconvertible = found;
    if (skipUnconvertible) return true;
    // The walk gets here only after storing at least one line, so first is not empty.
    problem = found.first.front();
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
    // Pure ASCII gives false: it is the same in both encodings and does not tell which one was
    // meant.
    return multibyte;
}

std::string describe(const EncodingProblem& problem) {
    return "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": " + problem.what;
}

std::string describe(const UnconvertibleLines& lines) {
    if (lines.first.empty()) return {};
    if (lines.count == 1) return placeAndCharacter(lines.first.front()) + " has no Windows-1250 form";
    std::string text = std::to_string(lines.count) + " lines hold a character without a Windows-1250 form: ";
    for (std::size_t at = 0; at < lines.first.size(); ++at) text += (at ? "; " : "") + placeAndCharacter(lines.first[at]);
    // With 5 such lines the three examples are followed by "; ...".
    return text + (lines.count > lines.first.size() ? "; ..." : "");
}

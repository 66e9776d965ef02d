// Word lists in UTF-8 turned into the Windows-1250 bytes the stages read.
// A character without a Windows-1250 form is refused with its place, so that
// no word is silently changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class ListEncoding { windows1250, utf8 };

struct EncodingProblem {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in characters
    std::string what;        // e.g. "U+20AC has no Windows-1250 form", or "not UTF-8"
    long codePoint = -1;     // the character without a Windows-1250 form
};

// The lines of a list that hold a character without a Windows-1250 form.
struct UnconvertibleLines {
    std::size_t count = 0;
    std::vector<EncodingProblem> first;  // the first such character of each of the first few lines
    std::vector<std::string> words;      // those lines as the list holds them, without their line end
};

constexpr std::size_t unconvertibleExampleCount = 3;

// Converts the whole list; a byte order mark at its start is dropped. The
// lines holding a character without a Windows-1250 form are all counted in
// unconvertible (when given) and, with skipUnconvertible, left out; without
// it the list is refused: false, with problem the first such character.
// False too, with problem, on bytes that are not UTF-8, wherever they stand
// (the list is then in another encoding). out is unspecified after false.
bool utf8ListToWindows1250(std::string_view utf8, std::string& out, EncodingProblem& problem,
                           UnconvertibleLines* unconvertible = nullptr, bool skipUnconvertible = false);

// utf8ListToWindows1250 for whole lines of a list, the first of them line
// firstLine, as a list read in pieces gives them: no byte order mark is
// dropped, and the places are counted from there.
bool utf8LinesToWindows1250(std::string_view utf8, std::size_t firstLine, std::string& out, EncodingProblem& problem,
                            UnconvertibleLines* unconvertible, bool skipUnconvertible);

// True when the text holds bytes above 0x7F and all of it is UTF-8: a
// Windows-1250 list with Polish letters almost never is, so such a list was
// most likely meant to be read with --encoding utf-8.
bool looksLikeUtf8(std::string_view text);

// "line L, column C: what"
std::string describe(const EncodingProblem& problem);

// The unconvertible lines, their characters shown beside their code points:
// "line 2, column 4: 'у' (U+0443) has no Windows-1250 form" for one line;
// for more, "N lines hold a character without a Windows-1250 form: line L,
// column C: 'ñ' (U+00F1); ..." with the first few.
std::string describe(const UnconvertibleLines& lines);

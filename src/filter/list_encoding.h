// Word lists in UTF-8 turned into the Windows-1250 bytes the stages read.
// A character without a Windows-1250 form is refused with its place, so that
// no word is silently changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class ListEncoding { windows1250, utf8 };

struct EncodingProblem {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in characters
    std::string what;        // e.g. "U+20AC has no Windows-1250 form"
};

// Converts the whole list; a byte order mark at its start is dropped. False,
// with the first problem, on a character without a Windows-1250 form or on
// bytes that are not UTF-8; out is then unspecified.
bool utf8ListToWindows1250(std::string_view utf8, std::string& out, EncodingProblem& problem);

// True when the text holds bytes above 0x7F and all of it is UTF-8: a
// Windows-1250 list with Polish letters almost never is, so such a list was
// most likely meant to be read with --encoding utf-8.
bool looksLikeUtf8(std::string_view text);

// "line L, column C: what"
std::string describe(const EncodingProblem& problem);

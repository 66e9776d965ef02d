// Reading UTF-8 one character at a time.
#pragma once

#include <string_view>

// The code point of the UTF-8 sequence at the start of bytes, or -1 when the
// bytes there are not a whole, shortest-form sequence of a character (a
// surrogate or a value past U+10FFFF is none).
long codePointAt(std::string_view bytes);

// The bytes of the UTF-8 sequence of a code point (1 to 4).
int utf8Length(long codePoint);

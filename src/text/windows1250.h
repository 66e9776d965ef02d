// The program's Polish texts are written as UTF-8 in the source; the log and
// the files carry them as Windows-1250 bytes. This is the one place that
// converts between the two. Word bytes from a list never pass through here,
// except to show them on a UTF-8 display.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Windows-1250 bytes of a program text, made anew at each call: nothing is
// kept that two conversions at once would share.
std::string windows1250(const char* utf8Text);

// Converts UTF-8 to Windows-1250. On a character that has no Windows-1250 form
// (or a malformed sequence) returns false and sets failedAt to its byte offset.
bool utf8ToWindows1250(std::string_view utf8, std::string& out, std::size_t& failedAt);

// Converts Windows-1250 to UTF-8 for display. The five byte values without a
// character (0x81, 0x83, 0x88, 0x90, 0x98) become U+FFFD.
std::string windows1250ToUtf8(std::string_view bytes);

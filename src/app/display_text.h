// The edges between the program's byte texts and the toolkit's strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <wx/string.h>

// A program text written as UTF-8 in the source, taken through its
// Windows-1250 bytes as the program holds it, for display.
wxString programText(const char* utf8Text);

// Windows-1250 bytes (a log text, a word) for display. A byte that has no
// character in the code page shows as U+FFFD instead of losing the text.
wxString fromWindows1250(std::string_view bytes);

// Bytes in the platform's file-name encoding (a report naming a file) for
// display; bytes that are not valid there still show, one by one.
wxString fromFileNameBytes(std::string_view bytes);

// A field's text as path bytes in the platform's file-name encoding, so that
// the file the user sees is the file that opens. Nothing when the text has
// no form in that encoding.
std::optional<std::string> toFileNameBytes(const wxString& text);

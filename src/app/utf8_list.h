// A word list saved as UTF-8 (as Notepad saves it), for the first arrow:
// the question whether to read it so, and its reading, as slo reads a list
// given with --encoding utf-8.
#pragma once

#include <string>

#include "log/conversion_log.h"

class wxWindow;

// Asks, in Polish, whether to read the list as UTF-8; true for Yes.
bool askToReadAsUtf8(wxWindow* parent);

// The list at path converted to Windows-1250. False when it cannot be read
// or holds what Windows-1250 has no letter for, or bytes that are not
// UTF-8: the toolkit's error log (or log's, for a file that cannot be
// read) then says so, in Polish, with the place.
bool readListAsUtf8(const char* path, std::string& windows1250Bytes, const ConversionLog& log);

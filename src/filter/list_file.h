// Word list files read whole, for the filters and checks
// that work on a list in memory. Failures are reported in the error log,
// naming the file.
#pragma once

#include <string>

#include "filter/list_encoding.h"
#include "log/conversion_log.h"

// The list's bytes as Windows-1250: unchanged for a Windows-1250 list,
// converted for a UTF-8 one. False when the file cannot be read (problem
// empty: the error log has told), when memory runs out, or when the list
// cannot be converted (problem "FILE: line L, column C: ..."). The lines of a
// UTF-8 list holding a character without a Windows-1250 form are counted in
// unconvertible, when given, and left out with skipUnconvertible; otherwise
// they refuse the list (problem "FILE: " and their description).
bool loadWordList(const char* path, ListEncoding encoding, std::string& windows1250Bytes, std::string& problem, const ConversionLog& log,
                  UnconvertibleLines* unconvertible = nullptr, bool skipUnconvertible = false);

// Whether the list at path, read as Windows-1250, looks like UTF-8
// (looksLikeUtf8List), judged by its first megabyte. False when it cannot
// be read.
bool listFileLooksLikeUtf8(const char* path, const ConversionLog& log);

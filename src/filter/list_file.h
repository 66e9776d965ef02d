// Word list files read whole, for the filters and checks
// that work on a list in memory. Failures are reported in the error log,
// naming the file.
#pragma once

#include <string>

#include "filter/list_encoding.h"

// The list's bytes as Windows-1250: unchanged for a Windows-1250 list,
// converted for a UTF-8 one. False when the file cannot be read (problem
// empty: the error log has told), when memory runs out, or when the list
// cannot be converted (problem "FILE: line L, column C: ...").
bool loadWordList(const char* path, ListEncoding encoding, std::string& windows1250Bytes, std::string& problem);

// Whether the list at path, read as Windows-1250, looks like UTF-8
// (looksLikeUtf8List), judged by its first megabyte. False when it cannot
// be read.
bool listFileLooksLikeUtf8(const char* path);

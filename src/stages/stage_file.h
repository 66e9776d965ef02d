// Writing one of the stages' files with the stage's log lines around it.
#pragma once

#include <functional>

#include "io/safe_file_writer.h"

// Logs startLine, writes path through the safe writer (putRecords puts the
// records), and logs doneFormat with the seconds it took (one %ld, through
// logText). 1 after "ZLE ZAPISANY", the old file left as it was. Without
// toFile, nothing is written and doneFormat says 0 seconds: the file is
// kept in memory.
int saveStageFile(const char* path, bool toFile, const char* startLine, const char* doneFormat,
                  const std::function<void(SafeFileWriter&)>& putRecords);

#include "stages/stage_file.h"

#include <cstdio>

#include "log/message_log.h"
#include "log/wall_clock.h"

int saveStageFile(const char* path, bool toFile, const char* startLine, const char* doneFormat,
                  const std::function<void(SafeFileWriter&)>& putRecords) {
    long start = wallClockSeconds();
    logLine(startLine);
    if (toFile) {
        SafeFileWriter file(path);
        if (file.open()) putRecords(file);
        if (!file.commit()) {
            logLine("ZLE ZAPISANY");
            return 1;
        }
    }
    logTextFormatted(doneFormat, toFile ? wallClockSeconds() - start : 0L);
    return 0;
}

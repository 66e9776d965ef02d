/*
 * Writes one output file between a start and a done log line, then either commits it at once or
 * leaves it finished in a holder, whose files putInPlace commits later.
 */
#include "stages/internal/stage_file.h"

#include <cstdio>

#include "log/message_log.h"
#include "log/wall_clock.h"

int saveStageFile(const char* path, bool toFile, const ConversionLog& log, const char* startLine, const char* doneFormat,
                  const std::function<void(SafeFileWriter&)>& putRecords, HeldStageFiles* holder) {
    long start = wallClockSeconds(log);
    logLine(log, startLine);
    if (toFile) {
        auto file = std::make_unique<SafeFileWriter>(path, log);
        // A failed open only skips putRecords; finish() or commit() still runs and decides the
        // outcome.
        if (file->open()) putRecords(*file);
        if (!(holder ? file->finish() : file->commit())) {
            logLine(log, "ZLE ZAPISANY");
            return 1;
        }
        if (holder) holder->hold(std::move(file));
    }
    logTextFormatted(log, doneFormat, toFile ? wallClockSeconds(log) - start : 0L);
    return 0;
}

int HeldStageFiles::putInPlace(const ConversionLog& log) {
    for (auto& file : files_) {
        // The first failure ends the loop, so the files after it are not committed here.
        if (!file->commit()) {
            logLine(log, "ZLE ZAPISANY");
            return 1;
        }
    }
    return 0;
}

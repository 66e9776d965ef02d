#include "stages/stage_file.h"

#include <cstdio>

#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/wall_clock.h"

namespace {

HeldStageFiles* holder = nullptr;

}  // namespace

int saveStageFile(const char* path, bool toFile, const char* startLine, const char* doneFormat,
                  const std::function<void(SafeFileWriter&)>& putRecords) {
    long start = wallClockSeconds();
    logLine(startLine);
    if (toFile) {
        auto file = std::make_unique<SafeFileWriter>(path);
        if (file->open()) putRecords(*file);
        if (!(holder ? file->finish() : file->commit())) {
            logLine("ZLE ZAPISANY");
            return 1;
        }
        if (holder) holder->hold(std::move(file));
    }
    std::snprintf(messageBuffer, scratchBufferSize, doneFormat, toFile ? wallClockSeconds() - start : 0L);
    logText(messageBuffer);
    return 0;
}

HeldStageFiles::HeldStageFiles() { holder = this; }

HeldStageFiles::~HeldStageFiles() { holder = nullptr; }

int HeldStageFiles::putInPlace() {
    for (auto& file : files_) {
        if (!file->commit()) {
            logLine("ZLE ZAPISANY");
            return 1;
        }
    }
    return 0;
}

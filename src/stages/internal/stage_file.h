// Writing one of the stages' files with the stage's log lines around it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "io/safe_file_writer.h"
#include "log/conversion_log.h"

// Logs startLine, writes path through the safe writer (putRecords puts the
// records), and logs doneFormat with the seconds it took (one %ld, through
// logText). 1 after "ZLE ZAPISANY", the old file left as it was. Without
// toFile, nothing is written and doneFormat says 0 seconds: the file is
// kept in memory. Given a holder, the file is finished but held there
// instead of put in place.
class HeldStageFiles;
int saveStageFile(const char* path, bool toFile, const ConversionLog& log, const char* startLine, const char* doneFormat,
                  const std::function<void(SafeFileWriter&)>& putRecords, HeldStageFiles* holder = nullptr);

// A conversion's middle files (the graph, the order), each written as its
// stage ends but put in place only once the dictionary is: a conversion that
// fails leaves every old file as it was.
class HeldStageFiles {
public:
    HeldStageFiles() = default;
    ~HeldStageFiles() = default;  // the files not put in place are dropped
    HeldStageFiles(const HeldStageFiles&) = delete;
    HeldStageFiles& operator=(const HeldStageFiles&) = delete;

    // 0 when every file is in place; 1 after "ZLE ZAPISANY".
    int putInPlace(const ConversionLog& log);

    void hold(std::unique_ptr<SafeFileWriter> file) { files_.push_back(std::move(file)); }

private:
    std::vector<std::unique_ptr<SafeFileWriter>> files_;
};

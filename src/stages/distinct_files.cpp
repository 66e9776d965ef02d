/*
 * Compares the files of a run before it starts. Each output that would be replaced is held against
 * the inputs and then the earlier outputs, and a separate pass asks whether each can be written;
 * both stop at the first refusal and log it.
 */
#include "stages/distinct_files.h"

#include <string>

#include "io/file_identity.h"
#include "io/output_check.h"
#include "log/message_log.h"

namespace {

bool refuse(const std::string& report, const ConversionLog& log) {
    logLine(log, "TEN SAM PLIK");
    logError(log, report + "; nothing written");
    return false;
}

bool named(const char* path) { return path && *path; }

// The name is tested first, so a null or empty path never reaches examineOutput.
bool replaced(const char* path) { return named(path) && examineOutput(path).place != OutputPlace::stream; }

}  // namespace

bool filesAreDistinct(std::initializer_list<const char*> inputs, std::initializer_list<const char*> outputs, const ConversionLog& log) {
    for (const char* const* output = outputs.begin(); output != outputs.end(); ++output) {
        if (!replaced(*output)) continue;
        for (const char* input : inputs)
            if (named(input) && isSameFile(input, *output))
                return refuse(std::string("'") + *output + "' is the file '" + input + "', which this run reads", log);
        // Only earlier outputs are compared, so each pair is met once: of A, B and C, B meets A,
        // then C meets A and B.
        for (const char* const* other = outputs.begin(); other != output; ++other)
            if (replaced(*other) && isSameFile(*other, *output))
                return refuse(std::string("'") + *other + "' and '" + *output + "' are one file, and both are written", log);
    }
    return true;
}

// An empty list of outputs passes.
bool outputsCanBeWritten(const std::vector<std::string>& outputs, const ConversionLog& log) {
    for (const std::string& output : outputs) {
        std::string refusal = outputRefusal(output);
        if (refusal.empty()) continue;
        logLine(log, "ZLE ZAPISANY");
        logError(log, outputRefusalReport(output, refusal) + "; nothing written");
        return false;
    }
    return true;
}

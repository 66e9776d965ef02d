/*
 * Builds one shell line that enters the folder and runs the binary with both streams sent to
 * files, then reads those back.
 */
#include "slo_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "test_support.h"

namespace {

std::string textOf(const std::filesystem::path& file) {
    Bytes bytes = readBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

SloOutcome runSlo(const std::filesystem::path& folder, const std::string& arguments, const std::string& output) {
    std::string command = "cd '" + folder.string() + "' && '" SLO_BINARY "' " + arguments + " >" + output + " 2>err.txt";
    int raw = std::system(command.c_str());
    // An absolute output replaces folder here, so /dev/full names the device and out stays empty.
    std::filesystem::path written = folder / output;
    return SloOutcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                      std::filesystem::is_regular_file(written) ? textOf(written) : "", textOf(folder / "err.txt")};
}

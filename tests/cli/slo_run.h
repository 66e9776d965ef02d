// The slo binary run in a folder through the shell, as a user runs it.
#pragma once

#include <filesystem>
#include <string>

struct SloOutcome {
    int status;  // the exit status; -1 when a signal ended it
    std::string out, err;
};

// Runs "slo ARGUMENTS" in folder (arguments as the shell reads them), with
// standard output and error captured in out.txt (or the file given) and
// err.txt there.
SloOutcome runSlo(const std::filesystem::path& folder, const std::string& arguments, const std::string& output = "out.txt");

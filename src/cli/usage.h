// What slo answers before any command runs: its version, and a command
// name it does not know.
#pragma once

#include <string>

namespace CLI {
class App;
}

// "slo VERSION", the version of the build.
std::string sloVersionText();

// The error for a first argument that names no command of app, with the
// commands there are; empty when the first argument is an option or a command.
std::string unknownCommand(const CLI::App& app, int argc, char** argv);

// The report of a usage error the parser found (its message), after "slo: ",
// with the command whose help tells more. An argument that names no option
// of the command but looks like one (-list.txt) is named as the likely cause.
std::string usageError(const CLI::App& app, int argc, char** argv, const std::string& message);

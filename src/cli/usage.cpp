#include "cli/usage.h"

#include <CLI/CLI.hpp>

std::string sloVersionText() { return "slo " SLO_VERSION; }

std::string unknownCommand(const CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return {};
    const std::string given = argv[1];
    std::string known;
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == given) return {};
        known += (known.empty() ? "" : ", ") + command->get_name();
    }
    return "slo: unknown command '" + given + "'; the commands are " + known + " (slo --help tells more)\n";
}

/*
 * Builds the texts slo prints when its command line cannot be run, and its version line.
 * unknownCommand works on the raw arguments before parsing, once the commands have been added to
 * app; usageError starts from the parser's message and looks through the same arguments for a
 * likelier cause. Both take argv[1] as the command's name, and their error texts end with a line
 * feed.
 */
#include "cli/usage.h"

#include <CLI/CLI.hpp>

std::string sloVersionText() { return "slo " SLO_VERSION; }

std::string unknownCommand(const CLI::App& app, int argc, char** argv) {
    // No argument, or an option first, is left to the parser, which handles help and the version.
    if (argc < 2 || argv[1][0] == '-') return {};
    const std::string given = argv[1];
    std::string known;
    // The empty filter gives every command added to app; get_subcommands without an argument would
    // give only the parsed ones.
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == given) return {};
        known += (known.empty() ? "" : ", ") + command->get_name();
    }
    return "slo: unknown command '" + given + "'; the commands are " + known + " (slo --help tells more)\n";
}

namespace {

// The first argument after the command that starts with - and names none of
// its options; empty when there is none or -- ends the options first.
std::string unknownOptionLike(const CLI::App& command, int argc, char** argv) {
    for (int at = 2; at < argc; ++at) {
        const std::string argument = argv[at];
        if (argument == "--") break;
        // A lone - is passed over as an ordinary argument.
        if (argument.size() < 2 || argument[0] != '-') continue;
        if (argument.find_first_not_of("0123456789", 1) == std::string::npos) continue;  // a negative number
        // --limit=5 is looked up as --limit, while -list.txt has no = and is looked up whole.
        const std::string name = argument.substr(0, argument.find('='));
        if (command.get_option_no_throw(name) == nullptr) return argument;
    }
    return {};
}

}  // namespace

std::string usageError(const CLI::App& app, int argc, char** argv, const std::string& message) {
    const CLI::App* command = nullptr;
    if (argc >= 2)
        for (const CLI::App* candidate : app.get_subcommands({}))
            if (candidate->get_name() == argv[1]) command = candidate;
    const std::string help = command ? "slo " + command->get_name() + " --help" : "slo --help";
    if (command) {
        std::string argument = unknownOptionLike(*command, argc, argv);
        if (argument.starts_with("--"))
            return "slo: " + command->get_name() + " has no option " + argument.substr(0, argument.find('=')) + " (" + help +
                   " tells more)\n";
        if (!argument.empty())
            return "slo: '" + argument + "' was read as an option, and " + command->get_name() +
                   " has none of that name; for a file of that name write ./" + argument + ", or put -- before the file names (" +
                   help + " tells more)\n";
    }
    return "slo: " + message + " (" + help + " tells more)\n";
}

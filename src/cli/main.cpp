// slo: the conversion on the command line. The message log goes to standard
// output as UTF-8, the file layer's error reports to standard error.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/diff_command.h"
#include "cli/find_command.h"
#include "cli/usage.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "report/command_output.h"
#include "report/commands.h"
#include "report/refusal_text.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"
#include "text/windows1250.h"

namespace {

void printMessage(std::string_view windows1250Text) {
    writeOut(windows1250ToUtf8(windows1250Text), true);
}

void printError(std::string_view text) { complain(std::string(text)); }

// What the parser prints for help, the version or a usage error, through the
// console's own writer.
int exitWith(const CLI::App& app, const CLI::Error& error) {
    std::ostringstream out, err;
    int result = app.exit(error, out, err);
    writeStandardStream(stdout, out.str());
    std::fflush(stdout);
    writeStandardStream(stderr, err.str());
    return result;
}

// slo.exe opened from the desktop (a double-click, a list dropped on it)
// has a console of its own, which closes as soon as the program ends.
const char desktopNote[] =
    "\nslo to program wiersza poleceń: zamienia listę słów w słownik gry Ornik's Sylabator PL.\n"
    "Uruchom go w wierszu poleceń (cmd) albo użyj programu z oknem: konwerter.exe.\n"
    "slo is a command-line program: it turns a word list into the dictionary of Ornik's Sylabator PL.\n"
    "Run it in a command prompt (cmd), or use the program with a window: konwerter.exe.\n";
const char closeNote[] = "\nNaciśnij Enter, aby zamknąć. / Press Enter to close.\n";

void keepConsoleOpen(int result) {
    std::fflush(stdout);
    if (result == exitUsage) writeStandardStream(stderr, desktopNote);
    writeStandardStream(stderr, closeNote);
    waitForEnter();
}

// The option's text, checked by the parser; read once parsing is done.
void addEncoding(CLI::App* command, std::string& encoding, const char* what) {
    command->add_option("--encoding", encoding, what)->transform(CLI::IsMember({"windows-1250", "utf-8"}, CLI::ignore_case));
}

// A count of words, 1 or more.
const CLI::Validator wordCount(
    [](std::string& text) -> std::string {
        bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || text.find_first_not_of('0') == std::string::npos) return "'" + text + "' is not a number of words, 1 or more";
        return "";
    },
    "N", "word count");

// An output's name: "-" is taken for standard output elsewhere, and an
// empty one (an unset variable) would leave --graph silently unwritten.
const CLI::Validator outputName(
    [](std::string& name) -> std::string {
        if (name == "-") return "'-' is not standard output here; to write a file named '-', give ./-";
        if (name.empty()) return "the name is empty";
        return "";
    },
    "", "output name");

ListEncoding encodingNamed(const std::string& name) {
    return name == "utf-8" ? ListEncoding::utf8 : ListEncoding::windows1250;
}

// A command of slo: the options it binds while parsing, what it checks once
// parsing is done, what it runs, and its exit status when its report or
// word list did not reach standard output (a failure, also when the command
// did its work otherwise).
struct Command {
    CLI::App* parsed;
    std::function<int(const ConversionLog&)> run;
    std::function<void()> check = [] {};
    int (*outputLost)(int result) = [](int result) { return std::max(result, exitFailed); };
    // Which words of the list a conversion keeps, for a refusal of a list without any.
    std::function<std::string()> keptWords = [] { return std::string(); };
    // The records of the minimal layout of what the command read, for a
    // refusal of too many records (none: it does not fit either, or the
    // command has no such layout).
    std::function<std::optional<std::size_t>(const ConversionLog&)> minimalRecords = [](const ConversionLog&) {
        return std::optional<std::size_t>();
    };
};

// The file a command reads first: its first argument.
std::string firstInput(const CLI::App& command) {
    for (const CLI::Option* option : command.get_options())
        if (option->get_positional() && !option->results().empty()) return option->results().front();
    return {};
}

// The three stage runs: each names its files on the command line, any path
// the system takes.
struct StageFile {
    const char* name;
    std::string ConversionPaths::*path;
    const char* help;
    bool written = false;
};
struct Stage {
    const char* name;
    const char* description;
    std::vector<StageFile> files;
    int (*run)(const ConversionPaths&, const ConversionLog&);
    std::optional<std::size_t> (*minimalRecords)(const ConversionPaths&, const ConversionLog&) = nullptr;
};

Command addStage(CLI::App& app, const Stage& stage) {
    auto paths = std::make_shared<ConversionPaths>();
    auto* command = app.add_subcommand(stage.name, stage.description);
    for (const StageFile& file : stage.files) {
        CLI::Option* option = command->add_option(file.name, (*paths).*file.path, file.help)->required();
        if (file.written) option->check(outputName);
    }
    Command added{command, [paths, stage](const ConversionLog& log) { return stage.run(*paths, log); }};
    if (stage.minimalRecords)
        added.minimalRecords = [paths, stage](const ConversionLog& log) { return stage.minimalRecords(*paths, log); };
    return added;
}

const Stage stage1{"stage1", "Word list to uncompressed graph file (.nsk).",
                   {{"WORDS", &ConversionPaths::text, "word list"}, {"GRAPH", &ConversionPaths::graph, "graph file to write", true}},
                   runStage1};
const Stage stage2{"stage2", "Graph file to neighbour order file (.sas).",
                   {{"GRAPH", &ConversionPaths::graph, "graph file from stage1"},
                    {"ORDER", &ConversionPaths::order, "order file to write", true}},
                   runStage2};
const Stage stage3{"stage3", "Graph and order files to the dictionary (.slo).",
                   {{"GRAPH", &ConversionPaths::graph, "graph file from stage1"},
                    {"ORDER", &ConversionPaths::order, "order file from stage2"},
                    {"DICTIONARY", &ConversionPaths::dictionary, "dictionary to write", true}},
                   runStage3, minimalRecordsOfGraphFile};

Command addConvert(CLI::App& app) {
    struct Options {
        ConvertOptions convert;
        std::string encoding = "windows-1250";
        std::size_t maxLength = longestWord;
        CLI::Option* maxLengthOption = nullptr;
        CLI::Option* minimal = nullptr;
    };
    auto options = std::make_shared<Options>();
    ConvertOptions& convert = options->convert;
    auto* command = app.add_subcommand("convert", "All three stages: word list to dictionary.");
    command->add_option("WORDS", convert.words, "word list")->required();
    command->add_option("DICTIONARY", convert.dictionary, "dictionary to write")->required()->check(outputName);
    command->add_option("--graph", convert.graph, "write the graph file here too (otherwise it stays in memory)")->check(outputName);
    command->add_option("--order", convert.order, "write the order file here too (otherwise it stays in memory)")->check(outputName);
    addEncoding(command, options->encoding, "encoding of the list: windows-1250 (default) or utf-8");
    options->maxLengthOption =
        command->add_option("--max-length", options->maxLength, "keep only the words of at most N letters (1 to 15)")
            ->check(CLI::Range(1, 15));
    command->add_flag("--skip-unplayable", convert.skipUnplayable,
                      "leave out the words holding a letter without a letter code");
    command->add_flag("--skip-unconvertible", convert.skipUnconvertible,
                      "with --encoding utf-8: leave out the words holding a character without a Windows-1250 form");
    // Checked after parsing: the parser would print the exclusion into the help's option column.
    options->minimal = command->add_flag("--minimal", convert.minimal,
                                         "the smallest dictionary the format allows, instead of stages 2 and 3 "
                                         "(not with --order)");
    return {command,
            [options](const ConversionLog& log) {
                options->convert.encoding = encodingNamed(options->encoding);
                if (options->maxLengthOption->count() != 0) options->convert.maxLength = options->maxLength;
                return convertAndReport(options->convert, log);
            },
            [options] {
                if (*options->minimal && !options->convert.order.empty()) throw CLI::ExcludesError("--minimal", "--order");
            },
            [](int result) { return std::max(result, exitFailed); },
            [options] {
                bool given = options->maxLengthOption->count() != 0;
                return keptWordsOf(given ? options->maxLength : longestWord, given, options->convert.skipUnplayable);
            },
            [options](const ConversionLog& log) {
                return options->convert.minimal ? std::nullopt : minimalRecordsOf(options->convert, log);
            }};
}

Command addWords(CLI::App& app) {
    auto options = std::make_shared<std::pair<std::string, std::string>>("", "windows-1250");  // dictionary, encoding
    auto* command = app.add_subcommand("words", "The words of a dictionary, one a line, in file order.");
    command->add_option("DICTIONARY", options->first, "dictionary to read")->required();
    addEncoding(command, options->second, "encoding of the output: windows-1250 (default) or utf-8");
    return {command, [options](const ConversionLog& log) { return listWords(options->first, encodingNamed(options->second), log); }};
}

Command addCheck(CLI::App& app) {
    struct Options {
        std::string words, dictionary, encoding = "windows-1250";
        WordFilter filter;
        bool skipUnconvertible = false;
    };
    auto options = std::make_shared<Options>();
    auto* command = app.add_subcommand("check", "Whether a dictionary holds exactly the words of a list.");
    command->add_option("WORDS", options->words, "word list")->required();
    command->add_option("DICTIONARY", options->dictionary, "dictionary to read")->required();
    addEncoding(command, options->encoding, "encoding of the list: windows-1250 (default) or utf-8");
    command->add_option("--max-length", options->filter.maxLength, "only the list's words of at most N letters (1 to 15)")
        ->check(CLI::Range(1, 15));
    command->add_flag("--skip-unplayable", options->filter.skipUnplayable,
                      "without the list's words holding a letter without a letter code");
    command->add_flag("--skip-unconvertible", options->skipUnconvertible,
                      "with --encoding utf-8: without the list's words holding a character without a Windows-1250 form");
    command->footer("Exit status: 0 when the dictionary holds exactly the list's words, 1 when they differ, "
                    "2 when they could not be compared.");
    return {command,
            [options](const ConversionLog& log) {
                return checkWords(options->words, options->dictionary, encodingNamed(options->encoding), options->filter, log,
                                  options->skipUnconvertible);
            },
            [] {}, [](int) { return exitCheckTrouble; }};
}

Command addInfo(CLI::App& app) {
    auto dictionary = std::make_shared<std::string>();
    auto* command = app.add_subcommand("info", "Records, words, root letters, longest word and shape of a dictionary.");
    command->add_option("DICTIONARY", *dictionary, "dictionary to read")->required();
    return {command, [dictionary](const ConversionLog& log) { return describeDictionaryFile(*dictionary, log); }};
}

Command addFind(CLI::App& app) {
    auto options = std::make_shared<std::pair<FindOptions, std::string>>(FindOptions{}, "windows-1250");  // and the encoding
    FindOptions& find = options->first;
    auto* command = app.add_subcommand("find", "The words of a dictionary that fit a pattern or can be laid from a rack.");
    command->add_option("DICTIONARY", find.dictionary, "dictionary to read")->required();
    command->add_option("PATTERN", find.pattern, "? one letter, * any run of letters, a letter itself (default: *)");
    command->add_option("--rack", find.rack, "only the words laid from these letters, each used as often as given, ? a blank; "
                                             "longest first")
        ->type_name("LETTERS");
    command->add_option("--limit", find.limit, "at most N words")->check(wordCount);
    command->footer("Exit status: 0 when a word fits, 1 when none does, 2 on trouble.");
    addEncoding(command, options->second, "encoding of the pattern, the rack and the output: windows-1250 (default) or utf-8");
    return {command, [options](const ConversionLog& log) {
                options->first.encoding = encodingNamed(options->second);
                return findWords(options->first, log);
            },
            [] {}, [](int) { return exitFindTrouble; }};
}

Command addDiff(CLI::App& app) {
    struct Options {
        std::string oldDictionary, newDictionary, encoding = "windows-1250";
    };
    auto options = std::make_shared<Options>();
    auto* command = app.add_subcommand("diff", "The words only in one of two dictionaries; exit 1 when there are any.");
    command->add_option("OLD", options->oldDictionary, "dictionary to compare")->required();
    command->add_option("NEW", options->newDictionary, "dictionary to compare it with")->required();
    addEncoding(command, options->encoding, "encoding of the output: windows-1250 (default) or utf-8");
    command->footer("Exit status: 0 when both hold the same words, 1 when they differ, 2 on trouble.");
    return {command, [options](const ConversionLog& log) {
                return compareDictionaries(options->oldDictionary, options->newDictionary, encodingNamed(options->encoding), log);
            },
            [] {}, [](int) { return exitDiffTrouble; }};
}

// The parser's help or version text on standard output: failed when it did
// not get there.
template <class Error>
int shown(CLI::App& app, const Error& text) {
    errno = 0;
    int status = exitWith(app, text);
    return standardOutputWritten(errno) ? status : exitFailed;
}

int runCommandLine(int argc, char** argv) {
    prepareConsole();

    CLI::App app{"slo: turns a word list (Windows-1250, one word per line) into the .slo dictionary of "
                 "Ornik's Sylabator PL, in three stages or in one go, and reads dictionaries back."};
    app.name("slo");
    app.require_subcommand(1);
    // A path such as /tmp/list.txt is never an option, on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", sloVersionText());
    app.footer("Exit status: 0 done, 1 failed, 2 a usage error, unless the command's help says otherwise.");
    const Command commands[] = {addStage(app, stage1), addStage(app, stage2), addStage(app, stage3), addConvert(app), addWords(app),
                                addCheck(app), addInfo(app), addFind(app), addDiff(app)};

    if (std::string unknown = unknownCommand(app, argc, argv); !unknown.empty()) {
        writeStandardStream(stderr, unknown);
        return exitUsage;
    }
    try {
        app.parse(argc, argv);
        for (const Command& command : commands)
            if (*command.parsed) command.check();
    } catch (const CLI::CallForHelp& help) {
        return shown(app, help);
    } catch (const CLI::CallForVersion& version) {
        return shown(app, version);
    } catch (const CLI::ParseError& error) {
        writeStandardStream(stderr, usageError(app, argc, argv, error.what()));
        return exitUsage;
    }

    RefusalContext refusalContext;
    // Too many records is said once the command has measured its minimal layout.
    std::optional<Refusal> tooManyRecords;
    const ConversionLog log{.messages = printMessage, .errors = printError, .refusals = [&](const Refusal& refusal) {
                                if (refusal.reason == Refusal::Reason::tooManyRecords)
                                    tooManyRecords = refusal;
                                else
                                    complain(refusalText(refusal, refusalContext));
                            }};
    // What the measure meets is no part of the command's logs.
    const ConversionLog quiet;
    int result = exitFailed;
    for (const Command& command : commands) {
        if (!*command.parsed) continue;
        refusalContext = {firstInput(*command.parsed), command.keptWords(), std::nullopt};
        // Memory that runs out in a command ends it as a failure, with nothing left behind.
        result = runWithMemoryGuard(log, [&] { return command.run(log); }, command.outputLost(exitFailed));
        // Where the distinct lists alone are too many (the refusal knows how
        // many records they take), the minimal layout, which keeps each of
        // them too, rarely fits: it is laid out only past that point.
        if (tooManyRecords && tooManyRecords->size == 0) {
            runWithMemoryGuard(quiet, [&] {
                refusalContext.minimalRecords = command.minimalRecords(quiet);
                return 0;
            });
        }
        if (tooManyRecords) {
            complain(refusalText(*tooManyRecords, refusalContext));
            tooManyRecords.reset();
        }
        if (!standardOutputWritten()) result = command.outputLost(result);
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    ProgramArguments arguments(argc, argv);
    const ConversionLog log{.messages = printMessage, .errors = printError};
    int result = runWithMemoryGuard(log, [&] { return runCommandLine(arguments.count(), arguments.values()); });
    if (aloneInConsole()) keepConsoleOpen(result);
    return result;
}

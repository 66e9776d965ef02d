// slo: the conversion on the command line. The message log goes to standard
// output as UTF-8, the file layer's error reports to standard error.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/command_output.h"
#include "cli/commands.h"
#include "cli/diff_command.h"
#include "cli/find_command.h"
#include "cli/usage.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "platform/console.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"
#include "text/windows1250.h"

namespace {

void printMessage(std::string_view windows1250Text) {
    writeOut(windows1250ToUtf8(windows1250Text), true);
}

void printError(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

bool setPaths(std::initializer_list<std::pair<char*, const std::string*>> paths) {
    for (auto [buffer, path] : paths)
        if (!setPath(buffer, *path)) return false;
    return true;
}

// The option's text, checked by the parser; read once parsing is done.
void addEncoding(CLI::App* command, std::string& encoding, const char* what) {
    command->add_option("--encoding", encoding, what)->transform(CLI::IsMember({"windows-1250", "utf-8"}, CLI::ignore_case));
}

ListEncoding encodingNamed(const std::string& name) {
    return name == "utf-8" ? ListEncoding::utf8 : ListEncoding::windows1250;
}

int runCommandLine(int argc, char** argv) {
    prepareConsole();
    if (!allocateWorkBuffers()) {
        std::fputs("slo: out of memory\n", stderr);
        return exitFailed;
    }
    setMessageLog(printMessage);
    setErrorLog(printError);

    CLI::App app{"slo: turns a word list (Windows-1250, one word per line) into the .slo dictionary of "
                 "Ornik's Sylabator PL, in three stages or in one go, and reads dictionaries back."};
    app.name("slo");
    app.require_subcommand(1);
    // A path such as /tmp/list.txt is never an option, on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", sloVersionText());
    app.footer("Exit status: 0 done, 1 failed, 2 a usage error, unless the command's help says otherwise.");
    std::string graph, order, dictionary;
    ConvertOptions convert;
    std::string& words = convert.words;
    std::string convertEncoding = "windows-1250", encoding = "windows-1250";

    auto* stage1 = app.add_subcommand("stage1", "Word list to uncompressed graph file (.nsk).");
    stage1->add_option("WORDS", words, "word list")->required();
    stage1->add_option("GRAPH", graph, "graph file to write")->required();

    auto* stage2 = app.add_subcommand("stage2", "Graph file to neighbour order file (.sas).");
    stage2->add_option("GRAPH", graph, "graph file from stage1")->required();
    stage2->add_option("ORDER", order, "order file to write")->required();

    auto* stage3 = app.add_subcommand("stage3", "Graph and order files to the dictionary (.slo).");
    stage3->add_option("GRAPH", graph, "graph file from stage1")->required();
    stage3->add_option("ORDER", order, "order file from stage2")->required();
    stage3->add_option("DICTIONARY", dictionary, "dictionary to write")->required();

    auto* convertCommand = app.add_subcommand("convert", "All three stages: word list to dictionary.");
    convertCommand->add_option("WORDS", words, "word list")->required();
    convertCommand->add_option("DICTIONARY", convert.dictionary, "dictionary to write")->required();
    convertCommand->add_option("--graph", convert.graph, "keep the graph file here (default: a temporary folder)");
    convertCommand->add_option("--order", convert.order, "keep the order file here (default: a temporary folder)");
    addEncoding(convertCommand, convertEncoding, "encoding of the list: windows-1250 (default) or utf-8");
    std::size_t convertMaxLength = longestWord;
    auto* maxLengthOption =
        convertCommand->add_option("--max-length", convertMaxLength, "keep only the words of at most N letters (1 to 15)")
        ->check(CLI::Range(1, 15));
    convertCommand->add_flag("--skip-unplayable", convert.skipUnplayable,
                             "leave out the words holding a letter without a letter code");
    // Checked after parsing: the parser would print the exclusion into the help's option column.
    auto* minimalOption = convertCommand->add_flag("--minimal", convert.minimal,
                                                   "the smallest dictionary the format allows, instead of stages 2 and 3 "
                                                   "(not with --order)");

    auto* wordsCommand = app.add_subcommand("words", "The words of a dictionary, one a line, in file order.");
    wordsCommand->add_option("DICTIONARY", dictionary, "dictionary to read")->required();
    addEncoding(wordsCommand, encoding, "encoding of the output: windows-1250 (default) or utf-8");

    auto* checkCommand = app.add_subcommand("check", "Whether a dictionary holds exactly the words of a list.");
    checkCommand->add_option("WORDS", words, "word list")->required();
    checkCommand->add_option("DICTIONARY", dictionary, "dictionary to read")->required();
    addEncoding(checkCommand, encoding, "encoding of the list: windows-1250 (default) or utf-8");
    WordFilter checkFilter;
    checkCommand->add_option("--max-length", checkFilter.maxLength, "only the list's words of at most N letters (1 to 15)")
        ->check(CLI::Range(1, 15));
    checkCommand->add_flag("--skip-unplayable", checkFilter.skipUnplayable,
                           "without the list's words holding a letter without a letter code");

    auto* infoCommand = app.add_subcommand("info", "Records, words, root letters, longest word and shape of a dictionary.");
    infoCommand->add_option("DICTIONARY", dictionary, "dictionary to read")->required();

    FindOptions find;
    auto* findCommand = app.add_subcommand("find", "The words of a dictionary that fit a pattern or can be laid from a rack.");
    findCommand->add_option("DICTIONARY", find.dictionary, "dictionary to read")->required();
    findCommand->add_option("PATTERN", find.pattern, "? one letter, * any run of letters, a letter itself (default: *)");
    findCommand->add_option("--rack", find.rack, "only the words laid from these letters, each used as often as given, ? a blank; "
                                                 "longest first")
        ->type_name("LETTERS");
    findCommand->add_option("--limit", find.limit, "at most N words")->check(CLI::PositiveNumber);
    findCommand->footer("Exit status: 0 when a word fits, 1 when none does, 2 on trouble.");
    std::string findEncoding = "windows-1250";
    addEncoding(findCommand, findEncoding, "encoding of the pattern, the rack and the output: windows-1250 (default) or utf-8");

    std::string oldDictionary, newDictionary;
    auto* diffCommand = app.add_subcommand("diff", "The words only in one of two dictionaries; exit 1 when there are any.");
    diffCommand->add_option("OLD", oldDictionary, "dictionary to compare")->required();
    diffCommand->add_option("NEW", newDictionary, "dictionary to compare it with")->required();
    addEncoding(diffCommand, encoding, "encoding of the output: windows-1250 (default) or utf-8");
    diffCommand->footer("Exit status: 0 when both hold the same words, 1 when they differ, 2 on trouble.");

    if (std::string unknown = unknownCommand(app, argc, argv); !unknown.empty()) {
        std::fputs(unknown.c_str(), stderr);
        return exitUsage;
    }
    try {
        app.parse(argc, argv);
        if (*minimalOption && !convert.order.empty()) throw CLI::ExcludesError("--minimal", "--order");
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return exitUsage;
    }

    // Memory that runs out in a command ends it as a failure, with nothing left behind.
    int result = runWithMemoryGuard(
        [&] {
            if (*stage1) {
                return setPaths({{pathText, &words}, {pathGraph, &graph}}) ? runStage1() : exitFailed;
            }
            if (*stage2) {
                return setPaths({{pathGraph, &graph}, {pathOrder, &order}}) ? runStage2() : exitFailed;
            }
            if (*stage3) {
                return setPaths({{pathGraph, &graph}, {pathOrder, &order}, {pathDictionary, &dictionary}}) ? runStage3() : exitFailed;
            }
            if (*convertCommand) {
                convert.encoding = encodingNamed(convertEncoding);
                if (maxLengthOption->count() != 0) convert.maxLength = convertMaxLength;
                return convertWordList(convert);
            }
            if (*wordsCommand) {
                return listWords(dictionary, encodingNamed(encoding));
            }
            if (*checkCommand) {
                return checkWords(words, dictionary, encodingNamed(encoding), checkFilter);
            }
            if (*infoCommand) {
                return describeDictionaryFile(dictionary);
            }
            if (*findCommand) {
                find.encoding = encodingNamed(findEncoding);
                return findWords(find);
            }
            if (*diffCommand) {
                return compareDictionaries(oldDictionary, newDictionary, encodingNamed(encoding));
            }
            return exitFailed;
        },
        *checkCommand ? exitCheckTrouble : exitFailed);
    // A report or word list that did not reach standard output is a failure,
    // also when the command did its work otherwise.
    if (!standardOutputWritten()) result = *checkCommand ? exitCheckTrouble : std::max(result, exitFailed);
    releaseWorkBuffers();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    return runWithMemoryGuard([&] { return runCommandLine(argc, argv); });
}

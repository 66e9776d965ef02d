// slo: the conversion on the command line. The message log goes to standard
// output as UTF-8, the file layer's error reports to standard error.

#include <CLI/CLI.hpp>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "stages/stages.h"
#include "text/windows1250.h"

namespace {

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

void printMessage(std::string_view windows1250Text) {
    std::string shown = windows1250ToUtf8(windows1250Text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    if (!shown.empty() && shown.back() == '\n') std::fflush(stdout);
}

void printError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

bool setPaths(std::initializer_list<std::pair<char*, const std::string*>> paths) {
    for (auto [buffer, path] : paths)
        if (!setPath(buffer, *path)) return false;
    return true;
}

// A folder of its own for the two middle files of a conversion, removed
// with whatever it holds once the conversion is over.
class ScratchFolder {
public:
    bool create() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / "slo-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            printError("can't create a temporary folder in '" + base.string() + "'");
            return false;
        }
        path_ = pattern;
        return true;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

int convert(const std::string& words, const std::string& dictionary, std::string graph, std::string order) {
    ScratchFolder scratch;
    if ((graph.empty() || order.empty()) && !scratch.create()) return exitFailed;
    if (graph.empty()) graph = scratch.file("slowa.nsk");
    if (order.empty()) order = scratch.file("slowa.sas");
    if (!setPaths({{pathText, &words}, {pathGraph, &graph}, {pathOrder, &order}, {pathDictionary, &dictionary}})) return exitFailed;
    if (runStage1() != 0 || runStage2() != 0 || runStage3() != 0) return exitFailed;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!allocateWorkBuffers()) {
        std::fputs("slo: out of memory\n", stderr);
        return exitFailed;
    }
    setMessageLog(printMessage);
    setErrorLog(printError);

    CLI::App app{"slo: turns a word list (Windows-1250, one word per line) into the .slo dictionary of "
                 "Ornik's Sylabator PL, in three stages or in one go."};
    app.require_subcommand(1);
    std::string words, graph, order, dictionary;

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
    convertCommand->add_option("DICTIONARY", dictionary, "dictionary to write")->required();
    convertCommand->add_option("--graph", graph, "keep the graph file here (default: a temporary folder)");
    convertCommand->add_option("--order", order, "keep the order file here (default: a temporary folder)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return exitUsage;
    }

    int result = exitFailed;
    if (*stage1) {
        result = setPaths({{pathText, &words}, {pathGraph, &graph}}) ? runStage1() : exitFailed;
    } else if (*stage2) {
        result = setPaths({{pathGraph, &graph}, {pathOrder, &order}}) ? runStage2() : exitFailed;
    } else if (*stage3) {
        result = setPaths({{pathGraph, &graph}, {pathOrder, &order}, {pathDictionary, &dictionary}}) ? runStage3() : exitFailed;
    } else if (*convertCommand) {
        result = convert(words, dictionary, graph, order);
    }
    std::fflush(stdout);
    releaseWorkBuffers();
    return result == 0 ? 0 : exitFailed;
}

// Input files that cannot be read as files: a folder, a file the user may
// not read, and a FIFO, which has no size and delivers its bytes as the
// writer sends them. Whatever refuses leaves every output as it was.
#include <cerrno>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "stages/window_paths.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

const Bytes oldOutput = hex("00 00 00 00 4B 00 00 00 00 73 00 00 00 00 00 00 00 00 00 00");
const std::string list = "abc\nadc\nkot\nkota\nlot\nlota\n";

// The three stages in a folder of their own, each output file holding
// oldOutput before the stage under test runs.
struct Conversion {
    CapturedLogs logs;
    TemporaryFolder folder;
    std::filesystem::path words = folder.file("slowa-win.txt");
    std::filesystem::path graph = folder.file("slowa.nsk");
    std::filesystem::path order = folder.file("slowa.sas");
    std::filesystem::path dictionary = folder.file("slownik.slo");

    Conversion() {
        writeText(words, list);
        setAllPaths(words, graph, order, dictionary);
        EXPECT_EQ(runStage1(logs), 0);
        EXPECT_EQ(runStage2(logs), 0);
        EXPECT_EQ(runStage3(logs), 0);
        logs.clear();
    }
};

enum class Stage { one, two, three };

struct Input {
    const char* name;
    Stage stage;
    char* const* pathBuffer;
    const char* refusal;  // the stage's last line
};

void PrintTo(const Input& input, std::ostream* out) { *out << input.name; }

// The log's last line is line.
bool endsWithLine(const std::string& log, const std::string& line) {
    return log == line + "\n" || log.ends_with("\n" + line + "\n");
}

std::filesystem::path& inputOf(Conversion& run, char* const* buffer) {
    if (buffer == &pathText) return run.words;
    if (buffer == &pathGraph) return run.graph;
    return run.order;
}

std::filesystem::path& outputOf(Conversion& run, Stage stage) {
    return stage == Stage::one ? run.graph : stage == Stage::two ? run.order : run.dictionary;
}

int runStage(Stage stage, const ConversionLog& log) {
    return stage == Stage::one ? runStage1(log) : stage == Stage::two ? runStage2(log) : runStage3(log);
}
const char* stageName(Stage stage) { return stage == Stage::one ? "stage1" : stage == Stage::two ? "stage2" : "stage3"; }

const Input inputs[] = {
    {"WordListToStage1", Stage::one, &pathText, "ZLE OTWARTY"},
    {"GraphToStage2", Stage::two, &pathGraph, "ZLE OTWARTY"},
    {"GraphToStage3", Stage::three, &pathGraph, "ZLE OTWARTY"},
    {"OrderToStage3", Stage::three, &pathOrder, "ZLY PLIK SASIADOW"},
};

class FolderAsInput : public testing::TestWithParam<Input> {};

TEST_P(FolderAsInput, IsRefusedAndChangesNothing) {
    const Input& input = GetParam();
    Conversion run;
    std::filesystem::path folder = run.folder.file("katalog");
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(setPath(*input.pathBuffer, folder.string(), run.logs));
    writeBytes(outputOf(run, input.stage), oldOutput);

    EXPECT_EQ(runStage(input.stage, run.logs), 1);
    EXPECT_TRUE(endsWithLine(run.logs.messages(), input.refusal)) << run.logs.messages();
    EXPECT_EQ(run.logs.errors(), "can't open file '" + folder.string() + "'" + systemReason(EISDIR) + "\n");
    EXPECT_EQ(readBytes(outputOf(run, input.stage)), oldOutput);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FolderAsInput, testing::ValuesIn(inputs),
                         [](const testing::TestParamInfo<Input>& info) { return info.param.name; });

// A folder where an output should go is left alone, with nothing beside it.
TEST(FolderAsOutput, IsNotReplaced) {
    for (Stage stage : {Stage::one, Stage::two, Stage::three}) {
        Conversion run;
        std::filesystem::path output = outputOf(run, stage);
        std::filesystem::remove(output);
        std::filesystem::create_directory(output);
        writeText(output / "plik", "kept");
        EXPECT_EQ(runStage(stage, run.logs), 1) << stageName(stage);
        EXPECT_TRUE(endsWithLine(run.logs.messages(), "ZLE ZAPISANY")) << run.logs.messages();
        EXPECT_NE(run.logs.errors().find(std::string("'").append(output.string()).append("'")), std::string::npos) << run.logs.errors();
        EXPECT_EQ(readBytes(output / "plik"), (Bytes{'k', 'e', 'p', 't'}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.folder.path()), {}), 4) << stageName(stage);
    }
}

// Runs a command, standard output and error to files; its exit status, or -1.
int runCommand(const std::vector<std::string>& arguments, const std::filesystem::path& out, const std::filesystem::path& err) {
    pid_t child = ::fork();
    if (child == 0) {
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string text(const std::filesystem::path& file) {
    Bytes bytes = readBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// Root reads every file, so the test runs slo as nobody (through setpriv);
// a user other than root runs it as themselves.
class WithoutReadPermission : public testing::TestWithParam<Input> {};

TEST_P(WithoutReadPermission, IsRefusedAndChangesNothing) {
    const Input& input = GetParam();
    Conversion run;
    // Everything the other user needs: the program, the folder to write in.
    std::filesystem::copy_file(SLO_BINARY, run.folder.file("slo"));
    std::filesystem::permissions(run.folder.path(), std::filesystem::perms::all);
    std::vector<std::string> prefix;
    if (::geteuid() == 0) {
        prefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        std::vector<std::string> probe = prefix;
        probe.push_back(run.folder.file("slo").string());
        probe.push_back("--help");
        if (runCommand(probe, run.folder.file("out"), run.folder.file("err")) != 0)
            GTEST_SKIP() << "cannot run slo as nobody: " << text(run.folder.file("err"));
    }
    const std::filesystem::path unreadable = inputOf(run, input.pathBuffer);
    writeBytes(outputOf(run, input.stage), oldOutput);
    for (const auto& file : {run.words, run.graph, run.order, run.dictionary})
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    std::filesystem::permissions(outputOf(run, input.stage), std::filesystem::perms::all);
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);

    std::vector<std::string> command = prefix;
    command.push_back(run.folder.file("slo").string());
    command.push_back(stageName(input.stage));
    if (input.stage == Stage::one) command.push_back(run.words.string());
    command.push_back(run.graph.string());
    if (input.stage != Stage::one) command.push_back(run.order.string());
    if (input.stage == Stage::three) command.push_back(run.dictionary.string());
    const std::filesystem::path out = run.folder.file("out"), err = run.folder.file("err");

    EXPECT_EQ(runCommand(command, out, err), 1);
    EXPECT_TRUE(endsWithLine(text(out), input.refusal)) << text(out);
    EXPECT_EQ(text(err), "slo: can't open file '" + unreadable.string() + "'" + systemReason(EACCES) + "\n");
    std::filesystem::permissions(unreadable, std::filesystem::perms::owner_read);
    EXPECT_EQ(readBytes(outputOf(run, input.stage)), oldOutput);
}

INSTANTIATE_TEST_SUITE_P(Inputs, WithoutReadPermission, testing::ValuesIn(inputs),
                         [](const testing::TestParamInfo<Input>& info) { return info.param.name; });

// Writes bytes into a FIFO in small pieces with pauses, once a reader has
// opened it; gives up after ten seconds without one.
void feedFifo(const std::filesystem::path& fifo, Bytes bytes) {
    int descriptor = -1;
    for (int attempt = 0; attempt < 10'000 && descriptor < 0; ++attempt) {
        descriptor = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (descriptor < 0) return;
    ::fcntl(descriptor, F_SETFL, 0);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t part = std::min<std::size_t>(bytes.size() - at, 1 + at % 3001);
        long written = ::write(descriptor, bytes.data() + at, part);
        if (written <= 0) break;
        at += static_cast<std::size_t>(written);
        if (at % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(descriptor);
}

class FifoAsInput : public testing::TestWithParam<Input> {};

// Read to its end, a FIFO gives the stage what the same bytes in a file give.
TEST_P(FifoAsInput, IsReadToItsEnd) {
    const Input& input = GetParam();
    Conversion run;
    std::string longer;
    for (int word = 0; word < 20'000; ++word) longer.append("w").append(std::to_string(word * 7919 % 100'003)).append("\r\n");
    writeText(run.words, list + longer + "bez konca");
    ASSERT_EQ(runStage1(run.logs), 0);
    ASSERT_EQ(runStage2(run.logs), 0);
    ASSERT_EQ(runStage3(run.logs), 0);
    const Bytes expected = readBytes(outputOf(run, input.stage));
    const std::string expectedLog = [&] {
        run.logs.clear();
        runStage(input.stage, run.logs);
        return run.logs.messages();
    }();

    const std::filesystem::path regular = inputOf(run, input.pathBuffer);
    const std::filesystem::path fifo = run.folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(setPath(*input.pathBuffer, fifo.string(), run.logs));
    writeBytes(outputOf(run, input.stage), oldOutput);
    run.logs.clear();
    std::thread writer(feedFifo, fifo, readBytes(regular));
    int result = runStage(input.stage, run.logs);
    writer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.logs.errors(), "");
    EXPECT_EQ(run.logs.messages(), expectedLog);
    EXPECT_EQ(readBytes(outputOf(run, input.stage)), expected);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FifoAsInput, testing::ValuesIn(inputs),
                         [](const testing::TestParamInfo<Input>& info) { return info.param.name; });

// A FIFO has no size to tell the node count before loading, so the graph is
// checked after it, not record by record: the same refusals.
TEST(FifoAsGraph, OfAGraphStage1CouldNotHaveWrittenIsRefused) {
    Conversion run;
    const GraphRecord nodeZero{0, 0, false, 'Z'};
    std::vector<GraphRecord> deep = {nodeZero};
    for (std::uint32_t node = 1; node <= 16; ++node) deep.push_back({0, node < 16 ? node + 1 : 0, node == 16, 'a'});
    const std::vector<std::vector<GraphRecord>> graphs = {
        {nodeZero, {0, 2, false, 'a'}, {1, 0, true, 'b'}},                                    // node 1 a sibling
        {nodeZero, {2, 3, false, 'a'}, {0, 3, false, 'b'}, {0, 0, true, 'c'}},                // a shared list
        // A shared list and a node nothing reaches: as many visits as nodes.
        {nodeZero, {2, 3, false, 'a'}, {0, 3, false, 'b'}, {0, 0, true, 'c'}, {0, 0, true, 'd'}},
        {nodeZero, {0, 0, true, 'a'}, {3, 0, true, 'b'}, {2, 0, true, 'c'}},                  // an unreachable cycle
        deep,                                                                                 // 16 letters
    };
    const std::filesystem::path fifo = run.folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(setPath(pathGraph, fifo.string(), run.logs));
    for (Stage stage : {Stage::two, Stage::three}) {
        for (const std::vector<GraphRecord>& graph : graphs) {
            SCOPED_TRACE(std::string(stageName(stage)) + ", " + std::to_string(graph.size()) + " nodes");
            writeBytes(outputOf(run, stage), oldOutput);
            run.logs.clear();
            std::thread writer(feedFifo, fifo, graphFileBytes(graph));
            int result = runStage(stage, run.logs);
            writer.join();
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(endsWithLine(run.logs.messages(), "ZLY PLIK DAWGA")) << run.logs.messages();
            EXPECT_EQ(readBytes(outputOf(run, stage)), oldOutput);
        }
    }
}

}  // namespace

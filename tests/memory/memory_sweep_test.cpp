// Memory that runs out anywhere is a clean failure: every stage and command
// of slo, run under address-space limits from the least the program needs to
// start up to where it succeeds, ends with exit 0 or its failure status,
// never a signal, and leaves its outputs old or complete and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "test_support.h"

namespace {

// Only the files named in outputs are reset before a run and compared after it, so a command that
// writes another file needs it added here.
struct Command {
    std::vector<std::string> arguments;
    std::vector<std::string> outputs;  // files it writes, in the run's folder
    int failed = 1;                    // its exit status when it fails
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing parameter by its
// command line instead of by raw bytes.
void PrintTo(const Command& command, std::ostream* out) {
    for (const std::string& argument : command.arguments) *out << argument << ' ';
}

// The defaults mean that no child ran to an end: when fork or waitpid fails they stay, and status
// -1 matches neither success nor a command's failure status.
struct LimitedRun {
    int status = -1;  // the exit status, or -1
    int signal = 0;   // the signal that ended it, or 0
    std::string out, err;
};

std::string textOf(const std::filesystem::path& file) {
    Bytes bytes = readBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// A log without its timings.
std::string untimed(const std::string& log) {
    std::string text;
    for (std::size_t at = 0; at < log.size(); ++at) {
        // Only a digit right after a space starts a candidate. The later digits of a number that
        // is kept follow a digit, so they are copied one by one.
        if (log[at] >= '0' && log[at] <= '9' && at > 0 && log[at - 1] == ' ') {
            std::size_t end = log.find_first_not_of("0123456789", at);
            if (end != std::string::npos && (log.compare(end, 7, " sekund") == 0 || log.compare(end, 8, " seconds") == 0)) {
                text += 'N';
                // For " 12 sekund" end is the space after 12: N replaces the digits, and the
                // loop's increment then lands on that space, which is copied as usual.
                at = end - 1;
                continue;
            }
        }
        text += log[at];
    }
    return text;
}

// slo in folder under a limit of its address space (0: none), with its
// scratch folder in folder/tmp.
LimitedRun runLimited(const std::filesystem::path& folder, const std::vector<std::string>& arguments, rlim_t limit) {
    // The limit is set in the child and survives execv, so the test process itself is never
    // restricted.
    pid_t child = ::fork();
    if (child == 0) {
        // 126 here and 127 after a failed execv differ from the failure statuses 1 and 2, so a
        // broken set-up cannot pass for a clean failure of the program.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        // Relative names work because of the chdir above. Files rather than pipes let the parent
        // wait first and read afterwards, however much the child prints.
        int out = ::open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open("run.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit
        // again.
        if (limit != 0) {
            rlimit address{limit, limit};
            ::setrlimit(RLIMIT_AS, &address);
        }
        // execv wants the program name first and a null pointer last. It takes pointers to
        // non-const char but leaves the strings unchanged, hence the casts.
        std::vector<char*> argv{const_cast<char*>(SLO_BINARY)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(SLO_BINARY, argv.data());
        ::_exit(127);
    }
    LimitedRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.out = textOf(folder / "run.out");
    run.err = textOf(folder / "run.err");
    return run;
}

// A list of some size, so that the arrays grow while the stages run.
std::string sampleList() {
    // The fixed seed gives the same list in every run, as the standard prescribes the sequence of
    // mt19937.
    std::mt19937 random(9);
    const std::string letters = cp1250("aąbcćdeęfghijklłmnńoóprsśtuwyzźż");
    std::string list;
    for (int word = 0; word < 40'000; ++word) {
        std::size_t length = 1 + random() % 14;
        for (std::size_t letter = 0; letter < length; ++letter) list += letters[random() % letters.size()];
        list += '\n';
    }
    return list;
}

// Folder and start limit are made once and shared by all commands, so a command must leave the
// input files as it found them.
class MemorySweep : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The tmp folder has to exist before the first runLimited, which points TMPDIR at it.
        folder_ = new TemporaryFolder;
        const std::filesystem::path& base = folder_->path();
        std::filesystem::create_directory(base / "tmp");
        writeText(base / "list.txt", sampleList());
        writeText(base / "utf8.txt", "zażółć\ngęślą\njaźń\nkot\nkonstantynopolitańczyk\nAla\n");
        // These runs without a limit make the graph, order and dictionary files that the later
        // commands read.
        for (const auto& arguments : std::vector<std::vector<std::string>>{
                 {"convert", "list.txt", "slownik.slo", "--graph", "slowa.nsk", "--order", "slowa.sas"},
                 {"convert", "list.txt", "minimal.slo", "--minimal"}})
            ASSERT_EQ(runLimited(base, arguments, 0).status, 0);
        // What the program needs to start at all: below it the system cannot
        // load it, which no program can help.
        rlim_t low = 1 << 20, high = rlim_t{1} << 30;
        // A bisection: low is taken as too little and high as enough, and each run moves one of
        // them to the middle. From 1 MB and 1 GB, ten runs bring them within 1 MB of each other.
        while (high - low > (1 << 20)) {
            rlim_t middle = (low + high) / 2;
            (runLimited(base, {"--version"}, middle).status == 0 ? high : low) = middle;
        }
        startLimit_ = high;
    }
    static void TearDownTestSuite() { delete folder_; }

    static TemporaryFolder* folder_;
    static rlim_t startLimit_;
};

TemporaryFolder* MemorySweep::folder_ = nullptr;
rlim_t MemorySweep::startLimit_ = 0;

class EachCommand : public MemorySweep, public testing::WithParamInterface<Command> {};

TEST_P(EachCommand, FailsCleanlyOrSucceedsUnderEveryLimit) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
#endif
    const Command& command = GetParam();
    const std::filesystem::path& base = folder_->path();
    const Bytes old = {'o', 'l', 'd'};
    // Known bytes in every output show whether a failed run touched it and whether a successful
    // one really replaced it.
    auto prepare = [&] {
        for (const std::string& output : command.outputs) writeBytes(base / output, old);
    };
    prepare();
    const LimitedRun reference = runLimited(base, command.arguments, 0);
    ASSERT_EQ(reference.status, 0) << reference.err;
    std::map<std::string, Bytes> complete;
    for (const std::string& output : command.outputs) complete[output] = readBytes(base / output);
    // Taken after the reference run, so the outputs, run.out and run.err are already among the
    // names and only something new or missing makes a difference.
    const std::vector<std::string> names = namesIn(base);

    constexpr rlim_t step = 4 << 20;
    int successes = 0, failures = 0;
    // Three successes in total end the sweep, not three in a row, so a failure above the first
    // success is still checked. The bound of 1 GB above the start stops it after at most 256 runs.
    for (rlim_t limit = startLimit_; successes < 3 && limit < startLimit_ + (rlim_t{1} << 30); limit += step) {
        SCOPED_TRACE("limit " + std::to_string(limit >> 20) + " MB");
        prepare();
        LimitedRun run = runLimited(base, command.arguments, limit);
        ASSERT_EQ(run.signal, 0) << "ended by a signal";
        ASSERT_TRUE(run.status == 0 || run.status == command.failed) << "exit " << run.status << "\n" << run.out << run.err;
        if (run.status == 0) {
            ++successes;
            EXPECT_EQ(untimed(run.out), untimed(reference.out));
        } else {
            ++failures;
            // Either message will do: the Polish one in the standard output or the English one in
            // the error output.
            EXPECT_TRUE(run.out.find("ZA MALO PAMIECI") != std::string::npos || run.err.find("out of memory") != std::string::npos)
                << run.out.substr(run.out.size() > 400 ? run.out.size() - 400 : 0) << run.err;
        }
        // All outputs must agree with the one exit status: a failed convert may not leave a new
        // dictionary beside an old graph.
        for (const std::string& output : command.outputs)
            EXPECT_EQ(readBytes(base / output), run.status == 0 ? complete[output] : old) << output;
        EXPECT_EQ(namesIn(base), names) << "a file left behind";
        EXPECT_EQ(namesIn(base / "tmp"), std::vector<std::string>{}) << "a scratch folder left behind";
    }
    // Fewer than three means that the loop ran into its upper bound.
    EXPECT_EQ(successes, 3);
    EXPECT_GT(failures, 0) << "no limit made it fail: the sweep tests nothing";
}

// The outputs are called out.* so that no command overwrites an input of another. The reference
// run must exit with 0, which is why check and diff get files made from the same list.
INSTANTIATE_TEST_SUITE_P(
    Slo, EachCommand,
    testing::Values(Command{{"stage1", "list.txt", "out.nsk"}, {"out.nsk"}},
                    Command{{"stage2", "slowa.nsk", "out.sas"}, {"out.sas"}},
                    Command{{"stage3", "slowa.nsk", "slowa.sas", "out.slo"}, {"out.slo"}},
                    Command{{"convert", "list.txt", "out.slo", "--graph", "out.nsk", "--order", "out.sas"},
                            {"out.slo", "out.nsk", "out.sas"}},
                    Command{{"convert", "list.txt", "out.slo", "--minimal"}, {"out.slo"}},
                    Command{{"convert", "utf8.txt", "out.slo", "--encoding", "utf-8", "--max-length", "7", "--skip-unplayable"},
                            {"out.slo"}},
                    Command{{"words", "slownik.slo", "--encoding", "utf-8"}, {}},
                    Command{{"check", "list.txt", "slownik.slo"}, {}, 2},
                    Command{{"info", "slownik.slo"}, {}},
                    // As check, where 1 is an answer: trouble is 2.
                    Command{{"find", "slownik.slo", "k?t*"}, {}, 2},
                    Command{{"diff", "slownik.slo", "minimal.slo"}, {}, 2}));

}  // namespace

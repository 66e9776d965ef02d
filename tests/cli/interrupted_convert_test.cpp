// A conversion stopped by a signal leaves nothing of its middle files behind;
// a signal the caller ignores does not stop it, nor does a log nobody reads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "slo_run.h"
#include "test_support.h"

namespace {

bool scratchFolderIn(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("slo-", 0) == 0) return true;
    return false;
}

// slo convert on a list that is a FIFO: stage 1 waits until the test writes
// the list or sends a signal. The graph and the order stay in memory, so no
// scratch folder is made; none may be left either.
class WaitingConvert : public testing::TestWithParam<int> {
protected:
    // ignored: a signal the child ignores before it starts slo, as nohup does.
    void start(int ignored) {
        std::filesystem::create_directory(scratchBase);
        ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("TMPDIR", scratchBase.c_str(), 1);
            if (ignored != 0) ::signal(ignored, SIG_IGN);
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::execl(SLO_BINARY, SLO_BINARY, "convert", list.c_str(), dictionary.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        writer = ::open(list.c_str(), O_WRONLY);  // the child now reads
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    int finish() {
        if (writer >= 0) ::close(writer);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return status;
    }

    TemporaryFolder folder;
    const std::filesystem::path scratchBase = folder.file("tmp");
    const std::filesystem::path list = folder.file("list.fifo");
    const std::filesystem::path dictionary = folder.file("slownik.slo");
    pid_t child = -1;
    int writer = -1;
};

using InterruptedConvert = WaitingConvert;

TEST_P(InterruptedConvert, RemovesItsScratchFolder) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    ::kill(child, GetParam());
    int status = finish();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_FALSE(scratchFolderIn(scratchBase));
    EXPECT_FALSE(fileExists(dictionary));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedConvert, testing::Values(SIGINT, SIGTERM, SIGHUP));

using ConvertIgnoringASignal = WaitingConvert;

TEST_P(ConvertIgnoringASignal, GoesOnAndWritesItsDictionary) {
    ASSERT_NO_FATAL_FAILURE(start(GetParam()));
    ::kill(child, GetParam());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the ignored signal stopped the conversion";
    const std::string words = "ala\nkot\nma\n";
    ASSERT_EQ(::write(writer, words.data(), words.size()), static_cast<long>(words.size()));
    status = finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(scratchFolderIn(scratchBase));
    writeText(folder.file("list.txt"), words);
    EXPECT_EQ(runSlo(folder.path(), "check list.txt slownik.slo").status, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ConvertIgnoringASignal, testing::Values(SIGINT, SIGTERM, SIGHUP));

// slo convert big.txt x.slo | head -1: the reader of the log is gone long
// before the conversion ends. The dictionary is still written whole, the
// scratch folder removed, and the lost log reported.
TEST(ConvertWithAClosedLog, WritesItsDictionaryAndSaysTheLogIsLost) {
    TemporaryFolder folder;
    std::string words;
    for (long word = 0; word < 300'000; ++word) {
        words += 'w';
        words += std::to_string(word * 7919 % 1'000'003);
        words += '\n';
    }
    writeText(folder.file("list.txt"), words);
    std::filesystem::create_directory(folder.file("tmp"));
    int log[2];
    ASSERT_EQ(::pipe(log), 0);
    ::close(log[0]);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", folder.file("tmp").c_str(), 1);
        ::dup2(log[1], 1);
        int errors = ::open(folder.file("err.txt").c_str(), O_WRONLY | O_CREAT, 0600);
        ::dup2(errors, 2);
        ::execl(SLO_BINARY, SLO_BINARY, "convert", folder.file("list.txt").c_str(), folder.file("x.slo").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(log[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    Bytes errors = readBytes(folder.file("err.txt"));
    EXPECT_EQ(std::string(errors.begin(), errors.end()), "slo: can't write to standard output: Broken pipe\n");
    EXPECT_EQ(namesIn(folder.file("tmp")), std::vector<std::string>{});
    EXPECT_EQ(runSlo(folder.path(), "check list.txt x.slo").status, 0);
}

}  // namespace

// A conversion stopped by a signal leaves nothing of its middle files behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "test_support.h"

namespace {

bool scratchFolderIn(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("slo-", 0) == 0) return true;
    return false;
}

class InterruptedConvert : public testing::TestWithParam<int> {};

TEST_P(InterruptedConvert, RemovesItsScratchFolder) {
    TemporaryFolder folder;
    const std::filesystem::path scratchBase = folder.file("tmp");
    std::filesystem::create_directory(scratchBase);
    // A list that is a FIFO nobody writes to keeps stage 1 waiting until the
    // signal comes. The graph and the order stay in memory, so no scratch
    // folder is made at all; none may be left either.
    const std::filesystem::path list = folder.file("list.fifo");
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", scratchBase.c_str(), 1);
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::execl(SLO_BINARY, SLO_BINARY, "convert", list.c_str(), folder.file("slownik.slo").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int writer = ::open(list.c_str(), O_WRONLY);  // the child now reads
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    ::kill(child, GetParam());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(writer);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_FALSE(scratchFolderIn(scratchBase));
    EXPECT_FALSE(fileExists(folder.file("slownik.slo")));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedConvert, testing::Values(SIGINT, SIGTERM, SIGHUP));

}  // namespace

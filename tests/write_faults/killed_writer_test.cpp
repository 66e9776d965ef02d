// slo stage1 killed at random moments while it reads a large list, builds
// its trie and writes the graph: after every kill the graph file is either
// the old one or the complete new one, byte for byte. Beside it there can
// only be a file of the killed run's own making, and only until the next
// run writes the graph.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "test_support.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// 300,000 words of 4 to 11 Polish letters: a graph of some 12 MB.
std::string largeList() {
    const std::string letters = cp1250("aąbcćdeęfghijklłmnńoóprsśtuwyzźż");
    std::mt19937 random(20240601);
    std::string text;
    for (int word = 0; word < 300'000; ++word) {
        int length = 4 + static_cast<int>(random() % 8);
        for (int letter = 0; letter < length; ++letter) text.push_back(letters[random() % letters.size()]);
        text.push_back('\n');
    }
    return text;
}

pid_t startStage1(const std::string& list, const std::string& graph, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = SLO_BINARY;
    char* arguments[] = {program.data(), const_cast<char*>("stage1"), const_cast<char*>(list.c_str()),
                         const_cast<char*>(graph.c_str()), nullptr};
    pid_t child = -1;
    int started = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? child : -1;
}

const std::string writing = "*** Zapisuje DAWGa na dysk\n";

// Waits until the run's log shows that it writes the graph, or it ended.
void waitForWriting(pid_t child, const std::string& log) {
    for (;;) {
        Bytes shown = readBytes(log);
        if (std::search(shown.begin(), shown.end(), writing.begin(), writing.end()) != shown.end()) return;
        siginfo_t ended{};
        if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0) return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Half of the kills fall anywhere in the run, half while it writes the graph
// (from its log's line on), where a half-written file could be left.
TEST(KilledStage1, LeavesTheOldGraphOrTheCompleteNewOne) {
    TemporaryFolder folder;
    TemporaryFolder logs;
    const std::string list = folder.file("slowa-win.txt").string();
    const std::string graph = folder.file("slowa.nsk").string();
    const std::string complete = logs.file("complete.nsk").string();
    const std::string log = logs.file("run.log").string();
    writeText(list, largeList());

    const Clock::time_point start = Clock::now();
    pid_t reference = startStage1(list, complete, log);
    ASSERT_GT(reference, 0);
    waitForWriting(reference, log);
    const Clock::time_point writingFrom = Clock::now();
    int status = waitFor(reference);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readBytes(log).size();
    using std::chrono::microseconds;
    const long runTime = std::chrono::duration_cast<microseconds>(Clock::now() - start).count();
    const long writeTime = std::chrono::duration_cast<microseconds>(Clock::now() - writingFrom).count();
    const Bytes newGraph = readBytes(complete);
    ASSERT_GT(newGraph.size(), 10'000'000u);
    const Bytes oldGraph = hex("00 00 00 00 00 00 00 00 4E 5A 00 00 00 00 00 00 00 00 54 61");

    std::mt19937 random(7);
    int keptOld = 0, foundNew = 0, finished = 0;
    std::set<std::string> leftovers;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    for (int run = 0; run < 24 && Clock::now() < deadline; ++run) {
        writeBytes(graph, oldGraph);
        pid_t child = startStage1(list, graph, log);
        ASSERT_GT(child, 0);
        const bool whileWriting = run % 2 == 1;
        if (whileWriting) waitForWriting(child, log);
        const long waited = std::uniform_int_distribution<long>(0, whileWriting ? writeTime : runTime)(random);
        std::this_thread::sleep_for(microseconds(waited));
        ::kill(child, SIGKILL);
        status = waitFor(child);

        const std::string when = "run " + std::to_string(run) + ", killed " + std::to_string(waited) + " us after " +
                                 (whileWriting ? "it began to write" : "its start");
        const Bytes found = readBytes(graph);
        const bool isOld = found == oldGraph;
        const bool isNew = found == newGraph;
        EXPECT_TRUE(isOld || isNew) << when << ": a graph of " << found.size() << " bytes, neither the old one nor the new one";
        for (const std::string& name : namesIn(folder.path())) {
            if (name == "slowa-win.txt" || name == "slowa.nsk" || leftovers.contains(name)) continue;
            EXPECT_TRUE(name.starts_with("slowa.nsk.slo-tmp-" + std::to_string(child) + "-")) << when << ": " << name;
            leftovers.insert(name);
        }
        if (WIFEXITED(status)) {
            ++finished;
            EXPECT_EQ(WEXITSTATUS(status), 0) << when;
            EXPECT_TRUE(isNew) << when;
        } else {
            (isOld ? keptOld : foundNew)++;
        }
    }
    // A run that writes the graph takes away what killed runs left.
    const std::size_t left = leftovers.size();
    pid_t last = startStage1(list, graph, log);
    ASSERT_GT(last, 0);
    status = waitFor(last);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(graph), newGraph);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"slowa-win.txt", "slowa.nsk"}));

    std::cout << left << " files left by killed runs; stage 1 runs of " << runTime / 1000 << " ms, " << writeTime / 1000 << " ms of them writing: " << keptOld
              << " killed before the new graph was in place, " << foundNew << " killed after, " << finished << " finished\n";
    EXPECT_GT(keptOld + foundNew + finished, 0);
}

}  // namespace

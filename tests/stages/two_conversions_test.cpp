// Two conversions in one process at once, each on a thread of its own: each
// owns its word table, node store, order and compact graph, and reports to
// its own log, so each writes the bytes and the log it writes alone. Run
// under ThreadSanitizer too (the threads preset), where any state the two
// share unguarded is a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "conversion_files.h"
#include "random_words.h"
#include "stages/internal/kept_run.h"
#include "test_support.h"

namespace {

struct Files {
    Bytes graph, order, dictionary;
    bool operator==(const Files&) const = default;
};

// What one conversion's log received.
struct Logged {
    std::string messages, errors;
    std::size_t refusals;
    bool operator==(const Logged&) const = default;
};

Logged loggedIn(const CapturedLogs& logs) { return {logs.messages(), logs.errors(), logs.refusals().size()}; }

ConversionPaths pathsIn(const std::filesystem::path& folder) {
    return {(folder / "slowa.txt").string(), (folder / "slowa.nsk").string(), (folder / "slowa.sas").string(),
            (folder / "slownik.slo").string()};
}

Files filesIn(const std::filesystem::path& folder) {
    return {readBytes(folder / "slowa.nsk"), readBytes(folder / "slowa.sas"), readBytes(folder / "slownik.slo")};
}

// One conversion in one go, the other stage by stage through its files.
int convertInOneGo(const ConversionPaths& paths, const ConversionLog& log) { return runConversion(paths, log); }
int convertStageByStage(const ConversionPaths& paths, const ConversionLog& log) {
    int result = runStage1(paths, log);
    if (result == 0) result = runStage2(paths, log);
    if (result == 0) result = runStage3(paths, log);
    return result;
}

std::string generatedList() {
    RandomWords random(2112);
    std::string list;
    for (int word = 0; word < 40'000; ++word) list += random.word(codedLetters() + "ABv", 1 + random.below(15)) + "\r\n";
    return list;
}

TEST(TwoConversions, AtOnceEachWritesTheBytesAndTheLogItWritesAlone) {
    TemporaryFolder folder;
    const std::filesystem::path first = folder.file("pierwsza"), second = folder.file("druga");
    for (const auto& place : {first, second}) std::filesystem::create_directory(place);
    std::filesystem::copy_file(sourcePath("data/slowa-win.txt"), first / "slowa.txt");
    writeText(second / "slowa.txt", generatedList());

    Logged firstLogAlone, secondLogAlone;
    {
        CapturedLogs firstLogs, secondLogs;
        ASSERT_EQ(convertInOneGo(pathsIn(first), firstLogs), 0);
        ASSERT_EQ(convertStageByStage(pathsIn(second), secondLogs), 0);
        firstLogAlone = loggedIn(firstLogs);
        secondLogAlone = loggedIn(secondLogs);
    }
    const Files firstAlone = filesIn(first), secondAlone = filesIn(second);
    ASSERT_FALSE(firstAlone.dictionary.empty());
    ASSERT_FALSE(secondAlone.dictionary.empty());
    ASSERT_NE(firstAlone, secondAlone);
    // Each log tells its own run: lines that went to the other would show.
    ASSERT_NE(firstLogAlone.messages.find("Ilosc slow:"), std::string::npos);
    ASSERT_NE(firstLogAlone.messages, secondLogAlone.messages);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const char* name : {"slowa.nsk", "slowa.sas", "slownik.slo"}) {
            std::filesystem::remove(first / name);
            std::filesystem::remove(second / name);
        }
        int firstResult = -1, secondResult = -1;
        CapturedLogs firstLogs, secondLogs;
        std::thread one([&] { firstResult = convertInOneGo(pathsIn(first), firstLogs); });
        std::thread other([&] { secondResult = convertStageByStage(pathsIn(second), secondLogs); });
        one.join();
        other.join();
        EXPECT_EQ(firstResult, 0);
        EXPECT_EQ(secondResult, 0);
        EXPECT_TRUE(filesIn(first) == firstAlone);
        EXPECT_TRUE(filesIn(second) == secondAlone);
        EXPECT_TRUE(loggedIn(firstLogs) == firstLogAlone) << firstLogs.messages();
        EXPECT_TRUE(loggedIn(secondLogs) == secondLogAlone) << secondLogs.messages();
    }
}

}  // namespace

// Stages writing to a real file system that runs out of room or of inodes: a
// tiny tmpfs of the test's own. Mounting needs root (CI runs as root); where
// it cannot mount, the tests skip.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "stages/window_paths.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

// A tmpfs mounted on a folder of its own while it lives.
class TinyFileSystem {
public:
    explicit TinyFileSystem(const std::string& options) {
        mountPoint_ = folder_.file("tmpfs");
        std::filesystem::create_directory(mountPoint_);
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = std::strerror(errno);
        }
    }
    ~TinyFileSystem() {
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::filesystem::path file(const std::string& name) const { return mountPoint_ / name; }
    std::vector<std::string> names() const { return namesIn(mountPoint_); }

private:
    TemporaryFolder folder_;
    std::filesystem::path mountPoint_;
    bool mounted_ = false;
    std::string why_;
};

// A list whose graph file is 93 kB: the 7,776 words of five letters from a to f.
std::string fiveLetterWords() {
    std::string text;
    const std::string letters = "abcdef";
    for (char a : letters)
        for (char b : letters)
            for (char c : letters)
                for (char d : letters)
                    for (char e : letters) text += std::string{a, b, c, d, e, '\n'};
    return text;
}

TEST(FullDisk, StageOneKeepsTheOldGraphWhenTheDiskFillsUp) {
    // 64 kB: the old graph fits, the new one (9,331 nodes) does not.
    TinyFileSystem disk("size=64k,mode=0755");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();
    TemporaryFolder lists;
    writeText(lists.file("slowa-win.txt"), fiveLetterWords());
    const std::filesystem::path graph = disk.file("slowa.nsk");
    const Bytes old = hex("00 00 00 00 00 00 00 00 4E 5A 00 00 00 00 00 00 00 00 54 61");
    writeBytes(graph, old);
    setAllPaths(lists.file("slowa-win.txt"), graph, disk.file("slowa.sas"), disk.file("slownik.slo"));

    CapturedLogs logs;
    EXPECT_EQ(runStage1(logs), 1);
    EXPECT_TRUE(logs.messages().ends_with("*** Zapisuje DAWGa na dysk\nZLE ZAPISANY\n")) << logs.messages();
    EXPECT_EQ(logs.errors(), "Write error on file '" + graph.string() + "'" + systemReason(ENOSPC) + "\n");
    EXPECT_EQ(readBytes(graph), old);
    EXPECT_EQ(disk.names(), std::vector<std::string>{"slowa.nsk"});

    // Room made, the same run writes the whole file.
    std::filesystem::remove(graph);
    TemporaryFolder elsewhere;
    setAllPaths(lists.file("slowa-win.txt"), elsewhere.file("slowa.nsk"), disk.file("slowa.sas"), disk.file("slownik.slo"));
    ASSERT_EQ(runStage1(logs), 0);
    EXPECT_GT(readBytes(elsewhere.file("slowa.nsk")).size(), 64'000u);
}

TEST(FullDisk, StageThreeKeepsTheOldDictionaryWhenNoInodeIsLeft) {
    // Three inodes: the root folder, the graph and the order file on it, and
    // the old dictionary; a new file cannot be created at all.
    TinyFileSystem disk("size=1m,nr_inodes=4,mode=0755");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();
    setAllPaths(disk.file("slowa-win.txt"), disk.file("slowa.nsk"), disk.file("slowa.sas"), disk.file("slownik.slo"));
    TemporaryFolder lists;
    ASSERT_TRUE(setPath(pathText, lists.file("slowa-win.txt").string(), ConversionLog{}));
    writeText(lists.file("slowa-win.txt"), "abc\nadc\n");
    CapturedLogs logs;
    ASSERT_EQ(runStage1(logs), 0) << logs.errors();
    ASSERT_EQ(runStage2(logs), 0) << logs.errors();
    const Bytes old = hex("00 00 00 00 4B 00 00 00 00 73 00 00 00 00 00 00 00 00 00 00");
    writeBytes(disk.file("slownik.slo"), old);
    ASSERT_EQ(readBytes(disk.file("slownik.slo")), old) << "the old dictionary did not fit";

    logs.clear();
    EXPECT_EQ(runStage3(logs), 1);
    EXPECT_TRUE(logs.messages().ends_with("*** Zapisuje kDAWGa na dysk\nZLE ZAPISANY\n")) << logs.messages();
    EXPECT_EQ(logs.errors(), "can't open file '" + disk.file("slownik.slo").string() + "'" + systemReason(ENOSPC) + "\n");
    EXPECT_EQ(readBytes(disk.file("slownik.slo")), old);
    EXPECT_EQ(disk.names(), (std::vector<std::string>{"slowa.nsk", "slowa.sas", "slownik.slo"}));
}

}  // namespace

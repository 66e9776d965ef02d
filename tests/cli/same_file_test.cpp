// An output that is an input, or two outputs that are one file, are refused
// before anything runs: whatever the spelling, link or hard link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "slo_run.h"
#include "test_support.h"

namespace {

// A snapshot of names and contents together, so comparing two of them shows a file added, removed
// or changed. Directories are passed over and not searched, which is why the test looks into sub
// by itself.
std::map<std::string, Bytes> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, Bytes> files;
    for (const std::string& name : namesIn(folder))
        if (name != "out.txt" && name != "err.txt" && !std::filesystem::is_directory(folder / name))
            files[name] = readBytes(folder / name);
    return files;
}

// The folder holds two files under two names each: h.txt is a hard link to v.txt, l.nsk a symbolic
// link to g.nsk.
class SameFile : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        writeText(folder.file("v.txt"), "ala\nkot\nma\n");
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no case runs on half a
        // folder.
        ASSERT_EQ(runSlo(folder.path(), "convert v.txt s.slo --graph g.nsk --order o.sas").status, 0);
        ASSERT_EQ(::link(folder.file("v.txt").c_str(), folder.file("h.txt").c_str()), 0);
        // The target is relative and is resolved from the folder of the link, not from the
        // directory the test runs in.
        ASSERT_EQ(::symlink("g.nsk", folder.file("l.nsk").c_str()), 0);
        // Left empty, it is there for spellings such as sub/../h.txt, which the system resolves
        // only if sub exists.
        std::filesystem::create_directory(folder.file("sub"));
    }
    TemporaryFolder folder;
};

TEST_P(SameFile, IsRefusedWithEveryFileUntouched) {
    const std::map<std::string, Bytes> before = filesIn(folder.path());
    SloOutcome outcome = runSlo(folder.path(), GetParam());
    EXPECT_EQ(outcome.status, 1);
    // The whole log is this one line: a stage that had started would have left its own lines
    // before it.
    EXPECT_EQ(outcome.out, "TEN SAM PLIK\n");
    EXPECT_TRUE(outcome.err.ends_with("; nothing written\n")) << outcome.err;
    EXPECT_EQ(filesIn(folder.path()), before);
    EXPECT_EQ(namesIn(folder.file("sub")), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    OutputIsInput, SameFile,
    testing::Values("convert v.txt v.txt", "convert v.txt ./v.txt", "convert v.txt h.txt",
                    "convert v.txt new.slo --graph v.txt", "convert v.txt new.slo --order sub/../h.txt",
                    "convert v.txt new.slo --graph v.txt --encoding utf-8 --max-length 3",
                    "convert v.txt new.slo --minimal --graph v.txt", "stage1 v.txt v.txt", "stage1 v.txt h.txt",
                    "stage2 g.nsk l.nsk", "stage2 l.nsk g.nsk", "stage3 g.nsk o.sas g.nsk", "stage3 g.nsk o.sas ./o.sas",
                    "stage3 g.nsk o.sas l.nsk"));

// new.nsk and new.slo do not exist yet, so there is no file to compare and the two spellings must
// be seen to lead to one place. g.nsk and l.nsk do exist and meet through the link.
INSTANTIATE_TEST_SUITE_P(TwoOutputsAreOneFile, SameFile,
                         testing::Values("convert v.txt new.slo --graph new.nsk --order sub/../new.nsk",
                                         "convert v.txt g.nsk --graph l.nsk", "convert v.txt new.slo --graph new.slo",
                                         "convert v.txt s.slo --order ./s.slo", "convert v.txt new.slo --minimal --graph ./new.slo"));

TEST(SameFileMessage, NamesBothFiles) {
    TemporaryFolder folder;
    writeText(folder.file("v.txt"), "ala\n");
    SloOutcome outcome = runSlo(folder.path(), "convert v.txt x.slo --graph g.nsk --order ./g.nsk");
    // Two outputs are named in the order of the command line; in the other message the output
    // comes first and the input it would overwrite second.
    EXPECT_EQ(outcome.err, "slo: 'g.nsk' and './g.nsk' are one file, and both are written; nothing written\n");
    outcome = runSlo(folder.path(), "stage1 v.txt ./v.txt");
    EXPECT_EQ(outcome.err, "slo: './v.txt' is the file 'v.txt', which this run reads; nothing written\n");
    // Distinct files that do not exist yet are no refusal.
    EXPECT_EQ(runSlo(folder.path(), "convert v.txt x.slo --graph g.nsk --order sub.sas").status, 0);
}

}  // namespace

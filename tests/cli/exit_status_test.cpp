// Exit statuses a script can rely on: a report that never reached standard
// output is a failure, slo check tells a difference from trouble, and info
// refuses a file larger than any dictionary can be.
#include <gtest/gtest.h>

#include "slo_run.h"
#include "stages/dictionary_file.h"
#include "test_support.h"

namespace {

class ExitStatus : public testing::Test {
protected:
    void SetUp() override {
        writeText(folder.file("list.txt"), "ala\nkot\nma\n");
        writeText(folder.file("other.txt"), "ala\nkot\n");
        ASSERT_EQ(runSlo(folder.path(), "convert list.txt slownik.slo").status, 0);
        ASSERT_EQ(runSlo(folder.path(), "convert other.txt other.slo").status, 0);
    }
    TemporaryFolder folder;
};

TEST_F(ExitStatus, AFailedWriteOfStandardOutputIsAFailure) {
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"words slownik.slo", 1},        {"words slownik.slo --encoding utf-8", 1}, {"info slownik.slo", 1},
        {"convert list.txt x.slo", 1},   {"stage1 list.txt x.nsk", 1},
        // Where 1 is an answer ("differ", "none found"), lost output is trouble: 2.
        {"check list.txt slownik.slo", 2}, {"check list.txt other.slo", 2},   {"find slownik.slo", 2},
        {"diff slownik.slo other.slo", 2},
        // The texts of the parser too: a script must not take a lost help for one shown.
        {"--version", 1},                {"--help", 1},                               {"check --help", 1},
    };
    for (const auto& c : cases) {
        SloOutcome outcome = runSlo(folder.path(), c.arguments, "/dev/full");
        EXPECT_EQ(outcome.status, c.status) << c.arguments;
        EXPECT_EQ(outcome.err, "slo: can't write to standard output: No space left on device\n") << c.arguments;
    }
    // The conversion itself was done: only its log is lost.
    EXPECT_EQ(runSlo(folder.path(), "check list.txt x.slo").status, 0);
}

TEST_F(ExitStatus, CheckTellsADifferenceFromTrouble) {
    writeText(folder.file("broken.slo"), "not a dictionary");
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"check list.txt slownik.slo", 0},
        {"check list.txt other.slo", 1},
        {"check list.txt other.slo --max-length 2", 1},
        {"check missing.txt slownik.slo", 2},
        {"check list.txt missing.slo", 2},
        {"check list.txt broken.slo", 2},
        {"check list.txt", 2},  // a usage error
    };
    for (const auto& c : cases) EXPECT_EQ(runSlo(folder.path(), c.arguments).status, c.status) << c.arguments;
}

// One run of 1,999,999 root letters: one record more than the format allows.
TEST_F(ExitStatus, InfoRefusesMoreRecordsThanTheFormatAllows) {
    for (std::size_t records : {2'000'000u, 2'000'001u}) {
        Bytes file(records * 5, 0);
        file[4] = sentinelByte;
        const std::size_t last = records - 3;
        for (std::size_t position = 1; position <= last; ++position)
            file[position * 5 + 4] = static_cast<unsigned char>(1 + 76 + (position == last ? 38 : 0));
        writeBytes(folder.file("large.slo"), file);
        SloOutcome outcome = runSlo(folder.path(), "info large.slo");
        if (records == 2'000'000u) {
            EXPECT_EQ(outcome.status, 0);
            EXPECT_TRUE(outcome.out.ends_with("well formed: yes\n")) << outcome.out.substr(outcome.out.size() - 200);
        } else {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.out.find("well formed: no\n  2000001 records, more than the 2000000 the dictionary format allows\n"),
                      std::string::npos)
                << outcome.out.substr(outcome.out.size() - 200);
        }
    }
}

}  // namespace

// slo convert keeps the graph and the order in memory: its dictionary, the
// middle files it writes when asked and its log must be byte for byte what
// the three stages give as separate runs through their files.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "slo_run.h"
#include "stage_runs.h"
#include "test_support.h"
#include "text/windows1250.h"

namespace {

// A run's seconds may tick over between two runs; nothing else may differ.
std::string withoutSeconds(const std::string& log) {
    static const std::regex seconds("[0-9]+ (sekund|seconds)");
    return std::regex_replace(log, seconds, "N $1");
}

std::string sampleList() {
    Bytes bytes = readBytes(sourcePath("data/slowa-win.txt"));
    return std::string(bytes.begin(), bytes.end());
}

struct NamedList {
    std::string name;
    std::string text;
};

std::vector<NamedList> lists() {
    std::mt19937 random(1222);
    std::vector<NamedList> all{{"sample", sampleList()},
                               {"empty", ""},
                               {"one word, no line feed", "kot"},
                               {"CR LF, an empty line, a lone CR, a long word", "ala\r\nma\r\n\r\nk\rot\r\nabcdefghijklmnopq\r\nz"}};
    // Bytes without a letter code, NUL bytes, CRs, words over 15 bytes.
    const std::string odd("abckoAZ\xB3\xBF\r\0 ", 13);
    for (int round = 0; round < 3; ++round)
        all.push_back({"generated " + std::to_string(round), randomList(random, 4000, round == 0 ? "abcdeklmnop" : odd, 18)});
    all.back().text += "last";  // and a last line without a line feed
    return all;
}

class ConvertInMemory : public testing::Test {
protected:
    SloOutcome slo(const std::string& arguments) { return runSlo(folder.path(), arguments); }
    std::string bytesOf(const std::string& name) {
        Bytes bytes = readBytes(folder.file(name));
        return std::string(bytes.begin(), bytes.end());
    }
    bool same(const std::string& first, const std::string& second) {
        return fileExists(folder.file(first)) && readBytes(folder.file(first)) == readBytes(folder.file(second));
    }

    TemporaryFolder folder;
};

TEST_F(ConvertInMemory, GivesTheStagesBytesAndLogWithAndWithoutMiddleFiles) {
    for (const NamedList& list : lists()) {
        SCOPED_TRACE(list.name);
        writeText(folder.file("list.txt"), list.text);
        for (const char* name : {"s.slo", "s.nsk", "s.sas"}) std::filesystem::remove(folder.file(name));
        std::string stagesLog;
        SloOutcome stage1 = slo("stage1 list.txt s.nsk"), stage2 = slo("stage2 s.nsk s.sas"), stage3 = slo("stage3 s.nsk s.sas s.slo");
        stagesLog = stage1.out + stage2.out + stage3.out;
        const int stagesStatus = stage1.status | stage2.status | stage3.status;

        struct Run {
            std::string options;
            bool graph, order;
        };
        for (const Run& run : {Run{"", false, false}, Run{" --graph c.nsk --order c.sas", true, true}, Run{" --graph c.nsk", true, false},
                               Run{" --order c.sas", false, true}}) {
            SCOPED_TRACE(run.options);
            for (const char* name : {"c.slo", "c.nsk", "c.sas"}) std::filesystem::remove(folder.file(name));
            SloOutcome converted = slo("convert list.txt c.slo" + run.options);
            EXPECT_EQ(converted.status, stagesStatus) << converted.err;
            // What convert says about the list comes first; the stages' log follows.
            std::string log = withoutSeconds(converted.out), expected = withoutSeconds(stagesLog);
            ASSERT_GE(log.size(), expected.size()) << converted.out;
            EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
            EXPECT_EQ(fileExists(folder.file("c.slo")), fileExists(folder.file("s.slo")));
            if (fileExists(folder.file("s.slo"))) {
                EXPECT_TRUE(same("c.slo", "s.slo"));
            }
            // The middle files go in place with the dictionary, or not at all.
            EXPECT_EQ(fileExists(folder.file("c.nsk")), run.graph && stagesStatus == 0);
            if (run.graph && stagesStatus == 0) {
                EXPECT_TRUE(same("c.nsk", "s.nsk"));
            }
            EXPECT_EQ(fileExists(folder.file("c.sas")), run.order && stagesStatus == 0);
            if (run.order && stagesStatus == 0) {
                EXPECT_TRUE(same("c.sas", "s.sas"));
            }
        }

        // A list rewritten for stage 1 goes to it from memory as well.
        std::filesystem::remove(folder.file("c.slo"));
        EXPECT_EQ(slo("convert list.txt c.slo --max-length 15").status, stagesStatus);
        if (fileExists(folder.file("s.slo"))) {
            EXPECT_TRUE(same("c.slo", "s.slo"));
        }

        // The same list in UTF-8, converted piece by piece on its way to
        // stage 1, with or without a byte order mark.
        SloOutcome asItStands = slo("convert list.txt c.slo");
        for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
            writeText(folder.file("utf8.txt"), mark + windows1250ToUtf8(list.text));
            std::filesystem::remove(folder.file("u.slo"));
            SloOutcome converted = slo("convert utf8.txt u.slo --encoding utf-8");
            EXPECT_EQ(converted.status, asItStands.status) << converted.err;
            EXPECT_EQ(withoutSeconds(converted.out), withoutSeconds(asItStands.out));
            EXPECT_EQ(fileExists(folder.file("u.slo")), fileExists(folder.file("c.slo")));
            if (fileExists(folder.file("c.slo"))) {
                EXPECT_TRUE(same("u.slo", "c.slo"));
            }
        }

        // --minimal hands stage 1's graph on in memory too.
        std::filesystem::remove(folder.file("c.nsk"));
        SloOutcome minimal = slo("convert list.txt m.slo --minimal --graph c.nsk");
        EXPECT_NE(withoutSeconds(minimal.out).find(withoutSeconds(stage1.out)), std::string::npos) << minimal.out;
        EXPECT_EQ(fileExists(folder.file("c.nsk")), minimal.status == 0);
        if (minimal.status == 0) {
            EXPECT_TRUE(same("c.nsk", "s.nsk"));
        }
    }
}

}  // namespace

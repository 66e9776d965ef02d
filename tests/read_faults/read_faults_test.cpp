// Every reader against each of its reads failing in turn, or the file ending
// there: a list, a graph, an order or a dictionary that was not read whole
// is never taken for the whole file. The stage or command fails, every output
// keeps its old bytes, and nothing is left beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/diff_command.h"
#include "cli/find_command.h"
#include "io/file_reader.h"
#include "report/commands.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

// Reads in small pieces, so that each file takes several calls; the call
// numbered failAt fails (or, when ending, reports the end of the file).
struct FakeReads {
    int failAt = 0;
    bool ending = false;
    int calls = 0;
    std::vector<bool> gaveBytes;  // by call, in a run without a fault
};
FakeReads fake;

long pieceRead(int descriptor, void* buffer, std::size_t size) {
    ++fake.calls;
    if (fake.calls == fake.failAt) {
        if (fake.ending) return 0;
        errno = EIO;
        return -1;
    }
    long got = realReaderSystemCalls().read(descriptor, buffer, std::min<std::size_t>(size, 23));
    if (fake.failAt == 0) fake.gaveBytes.push_back(got > 0);
    return got;
}

class ReadsInUse {
public:
    ReadsInUse() { setReaderSystemCalls(&calls_); }
    ~ReadsInUse() { setReaderSystemCalls(nullptr); }
    ReadsInUse(const ReadsInUse&) = delete;
    ReadsInUse& operator=(const ReadsInUse&) = delete;

private:
    ReaderSystemCalls calls_{pieceRead};
};

const std::string list = "abc\nadc\nkot\nkota\nlot\nlota\nzażółć\n";
const Bytes oldBytes = {'o', 'l', 'd'};

// The files of one conversion, made without faults, and the outputs a run
// under test may write, each holding oldBytes before it.
struct Files {
    CapturedLogs logs;
    TemporaryFolder folder;
    std::filesystem::path words = folder.file("slowa.txt"), graph = folder.file("slowa.nsk"), order = folder.file("slowa.sas"),
                          dictionary = folder.file("slownik.slo"), other = folder.file("inny.slo");
    std::string said;  // a command's standard output, where a run keeps it

    Files() {
        writeText(words, list);
        setAllPaths(words, graph, order, dictionary);
        EXPECT_EQ(runStage1(logs), 0);
        EXPECT_EQ(runStage2(logs), 0);
        EXPECT_EQ(runStage3(logs), 0);
        std::filesystem::copy_file(dictionary, other);
    }
};

struct Reader {
    const char* name;
    std::vector<std::filesystem::path Files::*> outputs;
    std::function<int(Files&)> run;
    int failed;
    // Said (on standard output) of the whole input only: never of the part
    // read before a fault.
    const char* wholeOnly = nullptr;
};

void PrintTo(const Reader& reader, std::ostream* out) { *out << reader.name; }

std::string text(const std::filesystem::path& path) { return path.string(); }

const Reader readers[] = {
    {"stage1List", {&Files::graph}, [](Files& files) { return runStage1(files.logs); }, 1},
    {"stage2Graph", {&Files::order}, [](Files& files) { return runStage2(files.logs); }, 1},
    {"stage3GraphAndOrder", {&Files::dictionary}, [](Files& files) { return runStage3(files.logs); }, 1},
    {"convertList",
     {&Files::dictionary, &Files::graph, &Files::order},
     [](Files& files) {
         ConvertOptions options;
         options.words = text(files.words);
         options.dictionary = text(files.dictionary);
         options.graph = text(files.graph);
         options.order = text(files.order);
         testing::internal::CaptureStdout();
         const int status = convertAndReport(options, files.logs);
         files.said = testing::internal::GetCapturedStdout();
         return status;
     },
     1,
     "a letter without a letter code"},
    {"infoDictionary", {}, [](Files& files) { return describeDictionaryFile(text(files.dictionary), files.logs); }, 1},
    {"wordsDictionary",
     {},
     [](Files& files) {
         testing::internal::CaptureStdout();
         int status = listWords(text(files.dictionary), ListEncoding::windows1250, files.logs);
         testing::internal::GetCapturedStdout();
         return status;
     },
     1},
    {"checkListAndDictionary",
     {},
     [](Files& files) { return checkWords(text(files.words), text(files.dictionary), ListEncoding::windows1250, WordFilter{}, files.logs); },
     exitCheckTrouble},
    {"findDictionary",
     {},
     [](Files& files) {
         FindOptions options;
         options.dictionary = text(files.dictionary);
         options.pattern = "xyz*";  // fits no word: nothing printed
         int status = findWords(options, files.logs);
         return status == 1 ? 0 : status;
     },
     exitFindTrouble},
    {"diffDictionaries",
     {},
     [](Files& files) { return compareDictionaries(text(files.dictionary), text(files.other), ListEncoding::windows1250, files.logs); },
     exitDiffTrouble},
};

class EachRead : public testing::TestWithParam<Reader> {};

TEST_P(EachRead, FailingOrEndingEarlyFailsTheRunAndKeepsTheOldFiles) {
    const Reader& reader = GetParam();
    Files files;
    ReadsInUse reads;
    auto prepare = [&] {
        for (auto output : reader.outputs) writeBytes(files.*output, oldBytes);
        files.logs.clear();
        fake.calls = 0;
    };
    prepare();
    fake = {};
    ASSERT_EQ(reader.run(files), 0) << files.logs.messages() << files.logs.errors();
    if (reader.wholeOnly) {
        ASSERT_NE(files.said.find(reader.wholeOnly), std::string::npos) << files.said;
    }
    const std::vector<bool> gaveBytes = fake.gaveBytes;
    ASSERT_GT(gaveBytes.size(), 2u);
    std::vector<Bytes> complete;
    for (auto output : reader.outputs) complete.push_back(readBytes(files.*output));
    const std::vector<std::string> names = namesIn(files.folder.path());

    for (bool ending : {false, true}) {
        for (int call = 1; call <= static_cast<int>(gaveBytes.size()); ++call) {
            // The end where the file ends is no fault.
            if (ending && !gaveBytes[call - 1]) continue;
            prepare();
            fake.failAt = call;
            fake.ending = ending;
            const std::string what = std::string(ending ? "ending at" : "failing") + " read " + std::to_string(call);
            EXPECT_EQ(reader.run(files), reader.failed) << what << "\n" << files.logs.messages();
            EXPECT_TRUE(files.logs.errors().starts_with("Read error on file '")) << what << ": " << files.logs.errors();
            for (auto output : reader.outputs) EXPECT_EQ(readBytes(files.*output), oldBytes) << what << " " << (files.*output);
            EXPECT_EQ(namesIn(files.folder.path()), names) << what;
            if (reader.wholeOnly) {
                EXPECT_EQ(files.said.find(reader.wholeOnly), std::string::npos) << what << "\n" << files.said;
            }
        }
    }
    // Without a fault the outputs are the same as the first time.
    prepare();
    fake.failAt = 0;
    ASSERT_EQ(reader.run(files), 0);
    for (std::size_t at = 0; at < reader.outputs.size(); ++at) EXPECT_EQ(readBytes(files.*reader.outputs[at]), complete[at]);
}

INSTANTIATE_TEST_SUITE_P(Readers, EachRead, testing::ValuesIn(readers),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace

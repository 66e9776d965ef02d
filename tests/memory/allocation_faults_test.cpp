// Each allocation of a stage, a conversion or a command that reads a
// dictionary failing in turn, the first, the
// second and so on to the last, as no address-space limit can pick them out
// one by one: heap blocks through operator new and the large blocks of the
// node store, the word table, the node order and the layouts. Every run ends
// as done or failed, its outputs old or complete, nothing left beside them.
// A conversion's graph and order go in place only after its dictionary.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "cli/diff_command.h"
#include "cli/find_command.h"
#include "graph/node_store.h"
#include "graph/word_table.h"
#include "platform/large_memory.h"
#include "report/commands.h"
#include "stages/memory_guard.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> failAt{0};  // 0: none fails

bool refused() { return counting && ++allocations == failAt; }

}  // namespace

// These are the program's allocation functions now: their blocks come from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (refused()) throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return refused() ? nullptr : std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

// Random words, few prefixes shared, so that the node store and the table
// outgrow their first size.
std::string sampleList() {
    std::mt19937 random(5);
    const std::string letters = cp1250("aąbcćdeęfghijklłmnńoóprsśtuwyzźżV");
    std::string list;
    for (int word = 0; word < 8000; ++word) {
        std::size_t length = 1 + random() % 15;
        for (std::size_t letter = 0; letter < length; ++letter) list += letters[random() % letters.size()];
        list += '\n';
    }
    return list;
}

struct Files {
    CapturedLogs logs;
    TemporaryFolder folder;
    std::filesystem::path words = folder.file("slowa.txt"), graph = folder.file("slowa.nsk"), order = folder.file("slowa.sas"),
                          dictionary = folder.file("slownik.slo");
    // Made before any allocation is counted.
    ConvertOptions convert, convertMinimal;
    ConversionPaths paths{words.string(), graph.string(), order.string(), dictionary.string()};
    std::string wordsPath = words.string(), kept = folder.file("kept.slo").string();  // a dictionary the commands read
    FindOptions find;

    Files() {
        convert.words = convertMinimal.words = words.string();
        convert.dictionary = convertMinimal.dictionary = dictionary.string();
        convert.graph = convertMinimal.graph = graph.string();
        convert.order = order.string();
        convertMinimal.minimal = true;
        writeText(words, sampleList());
        setAllPaths(words, graph, order, dictionary);
        EXPECT_EQ(runStage1(logs), 0);
        EXPECT_EQ(runStage2(logs), 0);
        EXPECT_EQ(runStage3(logs), 0);
        std::filesystem::rename(dictionary, kept);
        find.dictionary = kept;
        find.pattern = "k*";
    }
};

struct Work {
    const char* name;
    std::vector<std::filesystem::path Files::*> outputs;
    std::function<int(Files&)> run;
    int failed = 1;  // the exit status of a failure
};

void PrintTo(const Work& work, std::ostream* out) { *out << work.name; }

const Work works[] = {
    {"stage1", {&Files::graph}, [](Files& files) { return runStage1(files.paths, files.logs); }},
    {"stage2", {&Files::order}, [](Files& files) { return runStage2(files.paths, files.logs); }},
    {"stage3", {&Files::dictionary}, [](Files& files) { return runStage3(files.paths, files.logs); }},
    // As slo runs its commands.
    {"convert",
     {&Files::dictionary, &Files::graph, &Files::order},
     [](Files& files) { return runWithMemoryGuard(files.logs, [&] { return convertAndReport(files.convert, files.logs); }); }},
    {"convertMinimal",
     {&Files::dictionary, &Files::graph},
     [](Files& files) { return runWithMemoryGuard(files.logs, [&] { return convertAndReport(files.convertMinimal, files.logs); }); }},
    {"info", {}, [](Files& files) { return runWithMemoryGuard(files.logs, [&] { return describeDictionaryFile(files.kept, files.logs); }); }},
    {"words", {}, [](Files& files) { return runWithMemoryGuard(files.logs, [&] { return listWords(files.kept, ListEncoding::utf8, files.logs); }); }},
    {"check",
     {},
     [](Files& files) {
         return runWithMemoryGuard(files.logs, [&] { return checkWords(files.wordsPath, files.kept, ListEncoding::windows1250, WordFilter{}, files.logs); },
                                   exitCheckTrouble);
     },
     exitCheckTrouble},
    {"find", {}, [](Files& files) { return runWithMemoryGuard(files.logs, [&] { return findWords(files.find, files.logs); }, exitFindTrouble); }, exitFindTrouble},
    {"diff",
     {},
     [](Files& files) {
         return runWithMemoryGuard(files.logs, [&] { return compareDictionaries(files.kept, files.kept, ListEncoding::utf8, files.logs); }, exitDiffTrouble);
     },
     exitDiffTrouble},
};

class EachAllocation : public testing::TestWithParam<Work> {};

TEST_P(EachAllocation, FailingEndsTheRunCleanly) {
    const Work& run = GetParam();
    Files files;
    const Bytes old = {'o', 'l', 'd'};
    std::string complaints;  // slo's lines on standard error
    auto attempt = [&](long failing) {
        for (auto output : run.outputs) writeBytes(files.*output, old);
        files.logs.clear();
        allocations = 0;
        failAt = failing;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        counting = true;
        int status = run.run(files);
        counting = false;
        complaints = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        return status;
    };
    ASSERT_EQ(attempt(0), 0) << files.logs.messages() << files.logs.errors();
    const long total = allocations;
    std::cout << "# " << total << " allocations\n";
    std::vector<Bytes> complete;
    for (auto output : run.outputs) complete.push_back(readBytes(files.*output));
    const std::vector<std::string> names = namesIn(files.folder.path());
    ASSERT_GT(total, 10);

    int failures = 0;
    for (long failing = 1; failing <= total; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " of " + std::to_string(total));
        const int status = attempt(failing);
        ASSERT_TRUE(status == 0 || status == run.failed) << status;
        failures += status != 0;
        if (status != 0) {
            EXPECT_TRUE(files.logs.messages().find("ZA MALO PAMIECI") != std::string::npos ||
                        complaints.find("out of memory") != std::string::npos)
                << files.logs.messages() << complaints;
        }
        // A failure after the first output is in place (its closing log
        // line) leaves it complete; the graph and the order of a conversion
        // go in place only after its dictionary.
        for (std::size_t at = 0; at < run.outputs.size(); ++at) {
            const Bytes bytes = readBytes(files.*run.outputs[at]);
            const bool firstOld = readBytes(files.*run.outputs[0]) == old;
            EXPECT_TRUE(bytes == complete[at] ? status == 0 || !firstOld : status != 0 && bytes == old) << files.*run.outputs[at];
        }
        EXPECT_EQ(namesIn(files.folder.path()), names) << "a file left behind";
        if (testing::Test::HasFailure()) break;
    }
    EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, EachAllocation, testing::ValuesIn(works),
                         [](const testing::TestParamInfo<Work>& info) { return std::string(info.param.name); });

}  // namespace

// The large blocks, counted with the heap's.
static const bool largeBlocksCounted = (largeMemoryRefusal = refused, true);

// Every input stages 2 and 3 refuse, each with a small fixture: the reason
// in the log, the result 1, and the old output files byte for byte as they were.
#include <gtest/gtest.h>

#include <cerrno>

#include "conversion_files.h"
#include "stages/window_paths.h"
#include "io/safe_file_writer.h"
#include "stages/stages.h"
#include "writer_faults.h"

namespace {

const Bytes oldOrder = hex("00 00 00 07  00 00 00 08");
const Bytes oldDictionary = hex("00 00 00 00 4B  01 02 03 04 05");

const std::string stage2Start = cp1250("*** Rozpoczynam wyliczanie sąsiadow w  DAWGu ");
const std::string stage3Start = "*** Rozpoczynam kompaktowanie DAWGa ";

// The old outputs in place, then one stage on the fixture files.
struct RefusalRun {
    CapturedLogs logs;
    ConversionFiles files;
    RefusalRun() {
        writeBytes(files.order, oldOrder);
        writeBytes(files.dictionary, oldDictionary);
    }
    void expectOldOutputs() {
        EXPECT_EQ(readBytes(files.order), oldOrder);
        EXPECT_EQ(readBytes(files.dictionary), oldDictionary);
    }
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(files.folder.path()), {}));
    }
};

GraphRecord nodeZero() { return {0, 0, false, 'Z'}; }

}  // namespace

TEST(Refusal, MissingGraphFile) {
    RefusalRun run;
    EXPECT_EQ(runStage2(run.logs), 1);
    EXPECT_EQ(run.logs.messages(), lines({stage2Start, "ZLE OTWARTY"}));
    run.logs.clear();
    EXPECT_EQ(runStage3(run.logs), 1);
    EXPECT_EQ(run.logs.messages(), lines({stage3Start, "ZLE OTWARTY"}));
    run.expectOldOutputs();
}

namespace {

struct MalformedGraph {
    const char* name;
    std::vector<GraphRecord> records;
    std::size_t extraBytes;  // an incomplete record after them
    GraphFault::Kind fault;  // the first fault, named in the refusal
    std::uint32_t record = 0;
    std::uint32_t link = 0;
};

using Graph = GraphFault::Kind;

// One refusal of the graph file, naming its first fault.
void expectGraphRefusal(const CapturedLogs& logs, const ConversionFiles& files, const MalformedGraph& graph) {
    ASSERT_EQ(logs.refusals().size(), 1u);
    const Refusal& refusal = logs.refusals().front();
    EXPECT_EQ(refusal.reason, Refusal::Reason::badGraph);
    EXPECT_EQ(refusal.file, files.graph.string());
    EXPECT_EQ(refusal.graphFault.kind, graph.fault);
    EXPECT_EQ(refusal.graphFault.record, graph.record);
    EXPECT_EQ(refusal.graphFault.link, graph.link);
    EXPECT_EQ(refusal.graphFault.records, graph.records.size());
    EXPECT_EQ(refusal.size, graph.extraBytes);
}

void PrintTo(const MalformedGraph& param, std::ostream* out) { *out << param.name; }

std::vector<GraphRecord> pathOfLetters(std::uint32_t length) {
    std::vector<GraphRecord> records = {nodeZero()};
    for (std::uint32_t node = 1; node <= length; ++node)
        records.push_back({0, node < length ? node + 1 : 0, node == length, 'a'});
    return records;
}

class MalformedGraphFile : public ::testing::TestWithParam<MalformedGraph> {};

TEST_P(MalformedGraphFile, IsRefusedByStages2And3) {
    RefusalRun run;
    Bytes graph = graphFileBytes(GetParam().records);
    graph.insert(graph.end(), GetParam().extraBytes, 0x41);
    writeBytes(run.files.graph, graph);
    const std::string loaded = lines({"***Wczytuje z pliku Dawgowego ", "Ilosc wezlow " + std::to_string(GetParam().records.size()),
                                      "ZLY PLIK DAWGA"});

    EXPECT_EQ(runStage2(run.logs), 1);
    EXPECT_EQ(run.logs.messages(), lines({stage2Start}) + loaded);
    expectGraphRefusal(run.logs, run.files, GetParam());
    run.logs.clear();
    EXPECT_EQ(runStage3(run.logs), 1);
    EXPECT_EQ(run.logs.messages(), lines({stage3Start}) + loaded);
    expectGraphRefusal(run.logs, run.files, GetParam());
    run.expectOldOutputs();
    EXPECT_EQ(run.filesInFolder(), 3u);  // graph, order, dictionary: nothing left behind
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, MalformedGraphFile,
    ::testing::Values(
        MalformedGraph{"sibling_link_beyond_the_records", {nodeZero(), {2, 0, true, 'a'}}, 0, Graph::linkPastEnd, 1, 2},
        MalformedGraph{"child_link_beyond_the_records", {nodeZero(), {0, 7, false, 'a'}}, 0, Graph::linkPastEnd, 1, 7},
        MalformedGraph{"node_0_with_a_child", {{0, 1, false, 'Z'}, {0, 0, true, 'a'}}, 0, Graph::nodeZeroLinked, 0, 1},
        MalformedGraph{"node_0_with_a_sibling", {{1, 0, false, 'Z'}, {0, 0, true, 'a'}}, 0, Graph::nodeZeroLinked, 0, 1},
        MalformedGraph{"cycle_in_a_sibling_list", {nodeZero(), {0, 2, false, 'a'}, {3, 0, true, 'b'}, {2, 0, true, 'c'}}, 0,
                       Graph::linkedTwice, 3, 2},
        MalformedGraph{"root_list_back_to_node_1", {nodeZero(), {2, 0, true, 'a'}, {1, 0, true, 'b'}}, 0, Graph::rootListLinked, 2, 1},
        MalformedGraph{"node_its_own_child", {nodeZero(), {0, 1, true, 'a'}}, 0, Graph::childNotAfter, 1, 1},
        MalformedGraph{"shared_child_list", {nodeZero(), {2, 3, false, 'a'}, {0, 3, false, 'b'}, {0, 0, true, 'c'}}, 0,
                       Graph::linkedTwice, 2, 3},
        MalformedGraph{"list_reached_as_child_and_as_sibling",
                       {nodeZero(), {2, 0, true, 'a'}, {3, 3, false, 'b'}, {0, 0, true, 'c'}}, 0, Graph::linkedTwice, 2, 3},
        MalformedGraph{"child_below_its_parent", {nodeZero(), {3, 0, true, 'a'}, {0, 0, true, 'b'}, {0, 2, false, 'c'}}, 0,
                       Graph::childNotAfter, 3, 2},
        MalformedGraph{"member_below_its_head", {nodeZero(), {0, 3, false, 'a'}, {0, 0, true, 'b'}, {2, 0, true, 'c'}}, 0,
                       Graph::memberBeforeHead, 1, 2},
        MalformedGraph{"node_that_no_list_reaches", {nodeZero(), {0, 0, true, 'a'}, {0, 0, true, 'b'}}, 0, Graph::unreached, 2},
        // Every node the target of one link, but 2 and 3 only of each other.
        MalformedGraph{"unreachable_sibling_cycle", {nodeZero(), {0, 0, true, 'a'}, {3, 0, true, 'b'}, {2, 0, true, 'c'}}, 0,
                       Graph::unreached, 2},
        MalformedGraph{"node_1_a_sibling_in_a_list", {nodeZero(), {0, 2, false, 'a'}, {1, 0, true, 'b'}}, 0, Graph::rootListLinked, 2, 1},
        MalformedGraph{"path_of_16_letters", pathOfLetters(16), 0, Graph::tooDeep, 16},
        MalformedGraph{"no_records", {}, 0, Graph::noRecords},
        MalformedGraph{"less_than_one_record", {}, 9, Graph::noRecords}),
    [](const ::testing::TestParamInfo<MalformedGraph>& info) { return info.param.name; });

}  // namespace

TEST(Refusal, APathOf15LettersIsAGraphStage1CouldWrite) {
    RefusalRun run;
    writeBytes(run.files.graph, graphFileBytes(pathOfLetters(15)));
    ASSERT_EQ(runStage2(run.logs), 0);
    ASSERT_EQ(runStage3(run.logs), 0);
    EXPECT_EQ(distinctDictionaryWordsOf(run.files.dictionary), gameWordsOf({std::string(15, 'a')}));
}

namespace {

struct BadOrder {
    const char* name;
    bool exists;
    Bytes order;
    bool signaturesComputed;  // refused only once the keys are known
    OrderFault::Kind fault;   // none: the file layer's report names the reason
    std::uint64_t entry = 0;
    std::uint32_t node = 0;
    std::uint64_t entries = 3;  // whole entries read, of the 3 the graph needs
};

using Order = OrderFault::Kind;

void PrintTo(const BadOrder& param, std::ostream* out) { *out << param.name; }

class BadOrderFile : public ::testing::TestWithParam<BadOrder> {};

// ab and ac: nodes 2 and 3 (key 0), then node 1.
TEST_P(BadOrderFile, IsRefusedByStage3) {
    RefusalRun run;
    writeText(run.files.words, "ab\nac\n");
    ASSERT_EQ(runStage1(run.logs), 0);
    if (GetParam().exists)
        writeBytes(run.files.order, GetParam().order);
    else
        std::filesystem::remove(run.files.order);
    const Bytes orderBefore = GetParam().exists ? GetParam().order : Bytes{};
    run.logs.clear();

    EXPECT_EQ(runStage3(run.logs), 1);
    const std::string& log = run.logs.messages();
    const std::string opening = lines({stage3Start, "***Wczytuje z pliku Dawgowego ", "Ilosc wezlow 4",
                                       "*** Wczytuje sasiadow z DAWGa na dysk"});
    EXPECT_EQ(log.substr(0, opening.size()), opening);
    EXPECT_TRUE(log.ends_with("ZLY PLIK SASIADOW\n")) << log;
    EXPECT_EQ(log.find("Rozpoczynam laczenie"), std::string::npos);
    EXPECT_EQ(log.find("Rozpoczynam obliczanie wartosci haszujacych") != std::string::npos, GetParam().signaturesComputed);
    EXPECT_EQ(readBytes(run.files.dictionary), oldDictionary);
    if (GetParam().exists) {
        EXPECT_EQ(readBytes(run.files.order), orderBefore);
    }
    if (GetParam().fault == Order::none) {
        EXPECT_TRUE(run.logs.refusals().empty());
        EXPECT_NE(run.logs.errors().find("can't open file"), std::string::npos);
        return;
    }
    ASSERT_EQ(run.logs.refusals().size(), 1u);
    const Refusal& refusal = run.logs.refusals().front();
    EXPECT_EQ(refusal.reason, Refusal::Reason::badOrder);
    EXPECT_EQ(refusal.file, run.files.order.string());
    EXPECT_EQ(refusal.graph, run.files.graph.string());
    EXPECT_EQ(refusal.orderFault.kind, GetParam().fault);
    EXPECT_EQ(refusal.orderFault.entry, GetParam().entry);
    if (GetParam().node != 0xFFFFFFFF) {
        EXPECT_EQ(refusal.orderFault.node, GetParam().node);
    }
    EXPECT_EQ(refusal.orderFault.entries, GetParam().entries);
    EXPECT_EQ(refusal.orderFault.needed, 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadOrderFile,
    ::testing::Values(BadOrder{"missing", false, {}, false, Order::none},
                      BadOrder{"empty", true, {}, false, Order::tooFewEntries, 0, 0, 0},
                      BadOrder{"two_records_of_three", true, orderFileBytes({2, 3}), false, Order::tooFewEntries, 0, 0, 2},
                      BadOrder{"short_by_one_byte", true, hex("00 00 00 02  00 00 00 03  00 00 00"), false, Order::tooFewEntries, 0, 0, 2},
                      BadOrder{"an_index_twice", true, orderFileBytes({2, 2, 1}), true, Order::nodeTwice, 1, 2},
                      BadOrder{"node_0", true, orderFileBytes({2, 0, 1}), true, Order::nodeOutside, 1, 0},
                      BadOrder{"an_index_beyond_the_graph", true, orderFileBytes({2, 3, 4}), true, Order::nodeOutside, 2, 4},
                      BadOrder{"a_negative_index", true, hex("00 00 00 02  00 00 00 03  00 00 00 FF"), true, Order::nodeOutside, 2,
                               0xFFFFFFFF},
                      BadOrder{"not_ascending_by_key", true, orderFileBytes({1, 2, 3}), true, Order::keysDescend, 1, 2},
                      // The order of abc/adc: its first three records name node 5.
                      BadOrder{"order_of_another_graph", true, orderFileBytes({3, 5, 2, 4, 1}), true, Order::nodeOutside, 1, 5}),
    [](const ::testing::TestParamInfo<BadOrder>& info) { return info.param.name; });

}  // namespace

TEST(Refusal, ALongerOrderFileIsReadAsWritten) {
    CapturedLogs logs;
    ConversionFiles files;
    convertWords(files, {"ab", "ac"}, logs);
    const Bytes exact = readBytes(files.dictionary);
    Bytes order = readBytes(files.order);
    ASSERT_EQ(order, orderFileBytes({2, 3, 1}));
    order.insert(order.end(), {0x00, 0x00, 0x00, 0x09, 0xFF, 0xFF, 0x01});
    writeBytes(files.order, order);
    std::filesystem::remove(files.dictionary);
    logs.clear();
    EXPECT_EQ(runStage3(logs), 0);
    EXPECT_NE(logs.messages().find("Wczytalem sasiadow z DAWGA w 0 sekund\n"), std::string::npos);
    EXPECT_EQ(readBytes(files.dictionary), exact);
}

TEST(Refusal, EmptyWordList) {
    RefusalRun run;
    writeText(run.files.words, "");
    ASSERT_EQ(runStage1(run.logs), 0);
    ASSERT_EQ(runStage2(run.logs), 0);
    EXPECT_TRUE(fileExists(run.files.order));
    EXPECT_EQ(readBytes(run.files.order), Bytes{});
    run.logs.clear();
    EXPECT_EQ(runStage3(run.logs), 1);
    EXPECT_EQ(run.logs.messages(), lines({stage3Start, "***Wczytuje z pliku Dawgowego ", "Ilosc wezlow 1", "BRAK SLOW"}));
    ASSERT_EQ(run.logs.refusals().size(), 1u);
    EXPECT_EQ(run.logs.refusals().front().reason, Refusal::Reason::noWords);
    EXPECT_EQ(run.logs.refusals().front().file, run.files.graph.string());
    EXPECT_EQ(readBytes(run.files.dictionary), oldDictionary);

    std::filesystem::remove(run.files.dictionary);
    EXPECT_EQ(runStage3(run.logs), 1);
    EXPECT_FALSE(fileExists(run.files.dictionary));
}

namespace {

struct WriteFailure {
    const char* name;
    WriterSystemCalls calls;
};

void PrintTo(const WriteFailure& param, std::ostream* out) { *out << param.name; }

class FailedWrite : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(FailedWrite, OfTheOrderFileKeepsTheOldOne) {
    RefusalRun run;
    writeText(run.files.words, "abc\nadc\n");
    ASSERT_EQ(runStage1(run.logs), 0);
    run.logs.clear();
    {
        WriterCallsInUse failing(GetParam().calls);
        EXPECT_EQ(runStage2(run.logs), 1);
    }
    EXPECT_TRUE(run.logs.messages().ends_with("*** Zapisuje sasiadow z DAWGa na dysk\nZLE ZAPISANY\n")) << run.logs.messages();
    EXPECT_NE(run.logs.errors().find(run.files.order.string()), std::string::npos) << run.logs.errors();
    run.expectOldOutputs();
    EXPECT_EQ(run.filesInFolder(), 4u);  // list, graph, order, dictionary
}

TEST_P(FailedWrite, OfTheDictionaryKeepsTheOldOne) {
    RefusalRun run;
    writeText(run.files.words, "abc\nadc\n");
    ASSERT_EQ(runStage1(run.logs), 0);
    ASSERT_EQ(runStage2(run.logs), 0);
    const Bytes order = readBytes(run.files.order);
    run.logs.clear();
    {
        WriterCallsInUse failing(GetParam().calls);
        EXPECT_EQ(runStage3(run.logs), 1);
    }
    EXPECT_TRUE(run.logs.messages().ends_with("*** Zapisuje kDAWGa na dysk\nZLE ZAPISANY\n")) << run.logs.messages();
    EXPECT_NE(run.logs.errors().find(run.files.dictionary.string()), std::string::npos) << run.logs.errors();
    EXPECT_EQ(readBytes(run.files.dictionary), oldDictionary);
    EXPECT_EQ(readBytes(run.files.order), order);
    EXPECT_EQ(run.filesInFolder(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    SystemCalls, FailedWrite,
    ::testing::Values(WriteFailure{"write", {failingWrite, realWriterSystemCalls().sync, realWriterSystemCalls().close,
                                             realWriterSystemCalls().rename}},
                      WriteFailure{"sync", {realWriterSystemCalls().write, failingSync, realWriterSystemCalls().close,
                                            realWriterSystemCalls().rename}},
                      WriteFailure{"rename", {realWriterSystemCalls().write, realWriterSystemCalls().sync,
                                              realWriterSystemCalls().close, failingRename}}),
    [](const ::testing::TestParamInfo<WriteFailure>& info) { return info.param.name; });

}  // namespace

TEST(Refusal, DictionaryInAFolderThatDoesNotExist) {
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, {"abc", "adc"}, logs);
    const std::filesystem::path target = files.folder.file("missing") / "slownik.slo";
    ASSERT_TRUE(setPath(pathDictionary, target.string(), logs));
    logs.clear();
    EXPECT_EQ(runStage3(logs), 1);
    // Refused before the graph is read.
    EXPECT_EQ(logs.messages(), "ZLE ZAPISANY\n");
    EXPECT_EQ(logs.errors(), "can't write '" + target.string() + "': the folder '" + target.parent_path().string() +
                                 "' does not exist; nothing written\n");
    EXPECT_FALSE(fileExists(target));
}

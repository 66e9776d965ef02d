/*
 * Checks the graph file from both sides: the bytes that stage 1 and the graph writer put on disk,
 * and the nodes that the reader makes of such bytes. A record is ten bytes: next sibling, first
 * child, a mark that is T for a word end, and the letter. The reader and writer find their file
 * through the path set for pathGraph, so a test sets that path, directly or by a stage 1 run,
 * before it calls them. Most reader tests start from a store that already holds something, to show
 * what a load replaces. The failure tests swap the writer's system calls and compare the result,
 * the logs and the old file with those of a good run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "graph/node_store.h"
#include "graph/trie_builder.h"
#include "stages/window_paths.h"
#include "io/safe_file_writer.h"
#include "stage1_support.h"
#include "stages/graph_file.h"
#include "stages/stages.h"
#include "test_support.h"
#include "writer_faults.h"

namespace {

// Record k lies in bytes 10k to 10k + 9, so record 127 is bytes 1270 to 1279. The file must hold
// the whole record, as the iterators are not checked.
Bytes recordOf(const Bytes& file, std::size_t index) {
    return Bytes(file.begin() + static_cast<long>(index * 10), file.begin() + static_cast<long>(index * 10 + 10));
}

TEST(GraphFile, RecordsOfTheOverviewList) {
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, "abc\nadc\n");
    ASSERT_EQ(run.result, 0);
    // Nodes are numbered as the words create them: abc makes 1 to 3, and adc shares the a and adds
    // 4 and 5. The two c nodes stay separate, since stage 1 merges nothing.
    EXPECT_EQ(run.graph, hex("00 00 00 00  00 00 00 00  4E 5A "   // node 0
                             "00 00 00 00  00 00 00 02  4E 61 "   // a
                             "00 00 00 04  00 00 00 03  4E 62 "   // b, then d
                             "00 00 00 00  00 00 00 00  54 63 "   // c, word end
                             "00 00 00 00  00 00 00 05  4E 64 "   // d
                             "00 00 00 00  00 00 00 00  54 63")); // c, word end
}

// Nine 14-letter words fill nodes 1 to 126; X becomes node 127, a word end
// whose first child, y of Xy, is node 128.
TEST(GraphFile, AWordEndWithFirstChild128) {
    std::string text;
    // The words differ in their first letter, so they share no node and each takes 14: word k,
    // counted from 0, starts at node 1 + 14k, which puts b at 15 and i at 113.
    for (char first = 'a'; first <= 'i'; ++first) text += first + std::string("bcdefghijklmn") + "\n";
    text += "X\nXy\n";
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, text);
    ASSERT_EQ(run.result, 0);
    // Node 0, the 126 nodes of the long words, X and y make 129 records.
    ASSERT_EQ(run.graph.size(), 1290u);
    // A new sibling is linked in straight after the first node of its list, not at the end. The
    // top list therefore runs a (1), X (127), i (113), h (99) and so on down to b (15), whose next
    // sibling is 0.
    EXPECT_EQ(recordOf(run.graph, 1), hex("00 00 00 7F  00 00 00 02  4E 61"));
    EXPECT_EQ(recordOf(run.graph, 15), hex("00 00 00 00  00 00 00 10  4E 62"));
    EXPECT_EQ(recordOf(run.graph, 113), hex("00 00 00 63  00 00 00 72  4E 69"));
    EXPECT_EQ(recordOf(run.graph, 126), hex("00 00 00 00  00 00 00 00  54 6E"));
    // This is the record the test is for: 128 does not fit a signed byte, so it is stored as 01
    // 80, that is 256 - 128, and not as 00 80.
    EXPECT_EQ(recordOf(run.graph, 127), hex("00 00 00 71  00 00 01 80  54 58"));
    EXPECT_EQ(recordOf(run.graph, 128), hex("00 00 00 00  00 00 00 00  54 79"));
}

// The buffers are allocated before the path is set. A failed ASSERT returns from this helper only;
// the calling test goes on, already marked as failed.
void pointGraphAt(const std::filesystem::path& file) {
    ASSERT_TRUE(allocateWorkBuffers());
    ASSERT_TRUE(setPath(pathGraph, file.string(), ConversionLog{}));
}

TEST(GraphFile, A25ByteFileLoadsTwoNodesAndIgnoresFiveBytes) {
    NodeStore store;
    TemporaryFolder folder;
    // Two whole records and half of a third. The second one's links, 128 and FF FF FF FF, point
    // far beyond the two nodes, and the plain load still takes them as they are.
    writeBytes(folder.file("g.nsk"), hex("00 00 00 00 00 00 00 00 4E 5A  00 00 01 80 FF FF FF FF 54 B9  54 54 54 54 61"));
    pointGraphAt(folder.file("g.nsk"));
    // An earlier trie in the store: none of its nodes may outlive the load.
    ASSERT_TRUE(initNodeStore(store));
    // The four letters need four nodes after node 0, so slots 2 to 4 are in use before the load
    // and slot 2 must be seen to go back to its initial state.
    insertWord(store, "kota");
    CapturedLogs logs;
    EXPECT_EQ(readGraphFile(pathGraph, store, logs), 0);
    EXPECT_EQ(logs.messages(), "***Wczytuje z pliku Dawgowego \nIlosc wezlow 2\n");
    EXPECT_EQ(logs.errors(), "");
    EXPECT_EQ(store.nodeCount, 2u);
    EXPECT_EQ(storedNodes(store), (std::vector<NodeLinks>{{'Z', 0, 0, 0}, {0xB9, 1, 128, 0xFEFEFEFF}}));
    expectInitialNode(store, 2);  // the slot after the last record read
}

TEST(GraphFile, AnEmptyFileLoadsNoNode) {
    NodeStore store;
    TemporaryFolder folder;
    writeBytes(folder.file("g.nsk"), {});
    pointGraphAt(folder.file("g.nsk"));
    ASSERT_TRUE(initNodeStore(store));
    insertWord(store, "kot");
    CapturedLogs logs;
    // An empty file is a successful load of no nodes, not an error like a file that cannot be
    // opened.
    EXPECT_EQ(readGraphFile(pathGraph, store, logs), 0);
    EXPECT_EQ(logs.messages(), "***Wczytuje z pliku Dawgowego \nIlosc wezlow 0\n");
    EXPECT_EQ(store.nodeCount, 0u);
    EXPECT_EQ(store[1].letter, 'Z');  // the old trie is gone
}

TEST(GraphFile, OnlyTMarksAWordEnd) {
    NodeStore store;
    TemporaryFolder folder;
    Bytes file;
    // T, N, t, NUL, T with its top bit set, Y
    for (int mark : {0x54, 0x4E, 0x74, 0x00, 0xD4, 0x59}) {
        Bytes record = hex("00 00 00 00 00 00 00 00");
        record.push_back(static_cast<unsigned char>(mark));
        record.push_back('a');
        file.insert(file.end(), record.begin(), record.end());
    }
    writeBytes(folder.file("g.nsk"), file);
    pointGraphAt(folder.file("g.nsk"));
    CapturedLogs logs;
    ASSERT_EQ(readGraphFile(pathGraph, store, logs), 0);
    ASSERT_EQ(store.nodeCount, 6u);
    // Only the first record has exactly 0x54. Lower case t and 0xD4, which differs from T in the
    // top bit alone, must not count, so the mark has to be compared as a whole byte.
    for (std::uint32_t k = 0; k < 6; ++k) EXPECT_EQ(store[k].isWordEnd, k == 0 ? 1 : 0) << k;
}

// Records with links and letters of every size, as bytes and as nodes.
void makeRecords(std::size_t count, Bytes& file, std::vector<NodeLinks>& nodes, unsigned seed) {
    // The same numbers go into the file bytes and the expected nodes, and a fixed seed repeats
    // them on each run. The links are arbitrary, so the result is fit for load and write tests but
    // is not a valid graph.
    std::mt19937 random(seed);
    nodes.clear();
    std::vector<GraphRecord> records;
    for (std::size_t k = 0; k < count; ++k) {
        NodeLinks node{static_cast<unsigned char>(random()), static_cast<unsigned char>(random() % 2), 0, 0};
        // The random shift spreads the links over all sizes: a shift of 0 keeps up to 32 bits, a
        // shift of 31 leaves 0 or 1. Without it nearly all links would be large and the short
        // encodings would hardly be met.
        node.nextSibling = random() >> (random() % 32);
        node.firstChild = random() >> (random() % 32);
        records.push_back({node.nextSibling, node.firstChild, node.isWordEnd != 0, node.letter});
        nodes.push_back(node);
    }
    file = graphFileBytes(records);
}

TEST(GraphFile, LoadsEveryWholeRecordAcrossItsReads) {
    // One store serves all the cases, so each load after the first also has to replace the nodes
    // of the one before.
    NodeStore store;
    const struct {
        std::size_t records;
        std::size_t extraBytes;
    } cases[] = {{1, 0}, {100, 9}, {1000, 0}, {1001, 3}, {100'000, 0}, {100'001, 1}, {250'007, 5}};
    for (const auto& test : cases) {
        Bytes file;
        std::vector<NodeLinks> nodes;
        makeRecords(test.records, file, nodes, static_cast<unsigned>(test.records));
        // Fewer than ten extra bytes never make a record. They are T bytes, so a reader that took
        // them in would show a wrong count or a false word end.
        file.insert(file.end(), test.extraBytes, 0x54);
        TemporaryFolder folder;
        writeBytes(folder.file("g.nsk"), file);
        pointGraphAt(folder.file("g.nsk"));
        CapturedLogs logs;
        EXPECT_EQ(readGraphFile(pathGraph, store, logs), 0);
        EXPECT_EQ(logs.messages(), "***Wczytuje z pliku Dawgowego \nIlosc wezlow " + std::to_string(test.records) + "\n");
        EXPECT_EQ(storedNodes(store), nodes) << test.records << " records";
    }
}

TEST(GraphFile, LoadedNodesHaveTheirComputedFieldsReset) {
    NodeStore store;
    ASSERT_TRUE(initNodeStore(store));
    // These columns are sized here by hand so that every slot, not just the nodes in use, can hold
    // a stale value before the load.
    store.subtreeKey.resize(store.size());
    store.compactIndex.resize(store.size());
    store.isLive.resize(store.size());
    store.height.resize(store.size());
    for (std::uint32_t k = 0; k < store.size(); ++k) {
        GraphNode& node = store[k];
        node.letter = 'X';
        node.isWordEnd = 1;
        node.nextSibling = node.firstChild = k;
        store.subtreeKey[k] = k + 1;
        store.compactIndex[k] = k + 3;
        store.isLive[k] = 1;
        // The remainder keeps the value between 0 and 14, which fits the signed byte whatever the
        // slot number is.
        store.height[k] = static_cast<std::int8_t>(k % 15);
    }
    Bytes file;
    std::vector<NodeLinks> nodes;
    makeRecords(1000, file, nodes, 3);
    TemporaryFolder folder;
    writeBytes(folder.file("g.nsk"), file);
    pointGraphAt(folder.file("g.nsk"));
    CapturedLogs logs;
    ASSERT_EQ(readGraphFile(pathGraph, store, logs), 0);
    ASSERT_EQ(storedNodes(store), nodes);
    for (std::uint32_t k = 0; k < 1000; ++k) expectInitialFields(store, k);
    // The slots after the last record must be reset too, otherwise values of an earlier graph
    // would show up once those slots are used.
    EXPECT_EQ(nodesNotInitialFrom(store, 1000), 0u);
}

#ifndef _WIN32
// A pipe hands the reader whatever has arrived, so records reach it cut at
// any byte.
TEST(GraphFile, LoadsRecordsThatArriveInPieces) {
    NodeStore store;
    TemporaryFolder folder;
    std::filesystem::path pipe = folder.file("g.nsk");
    Bytes file;
    std::vector<NodeLinks> nodes;
    makeRecords(30'001, file, nodes, 8);
    file.insert(file.end(), {1, 2, 3, 4});
    pointGraphAt(pipe);
    // The writer needs a thread of its own: opening a pipe for reading waits for a writer, and a
    // full pipe stops the writer until someone reads. Here 300,014 bytes go through, 30,001
    // records and four bytes left over.
    std::thread writer = feedPipe(pipe, file, 7);
    CapturedLogs logs;
    // An EXPECT and not an ASSERT, because the thread must be joined on every way out; destroying
    // a joinable std::thread ends the program.
    EXPECT_EQ(readGraphFile(pathGraph, store, logs), 0);
    writer.join();
    EXPECT_EQ(logs.messages(), "***Wczytuje z pliku Dawgowego \nIlosc wezlow 30001\n");
    EXPECT_EQ(storedNodes(store), nodes);
}
#endif

TEST(GraphFile, AFileThatCannotBeOpenedLeavesTheStore) {
    NodeStore store;
    TemporaryFolder folder;
    ASSERT_TRUE(initNodeStore(store));
    for (const char* word : {"kot", "ala", "as"}) insertWord(store, word);
    // One height differs from the rest, so that a load which reset the computed columns before
    // finding the file missing would be noticed.
    store.height.assign(store.nodeCount, -1);
    store.height[2] = 5;
    std::vector<NodeLinks> nodes = storedNodes(store);
    std::string missing = folder.file("brak.nsk").string();
    pointGraphAt(missing);
    CapturedLogs logs;
    EXPECT_EQ(readGraphFile(pathGraph, store, logs), 1);
    EXPECT_EQ(logs.messages(), "ZLE OTWARTY\n");
    EXPECT_EQ(logs.errors(), "can't open file '" + missing + "'" + systemReason(ENOENT) + "\n");
    EXPECT_EQ(storedNodes(store), nodes);
    // The braces turn the signed byte into an int, which a failure prints as a number and not as a
    // character.
    EXPECT_EQ(int{store.height[2]}, 5);
}

// Words of 0 to 15 letters, drawn from 15 letters of which four are Windows-1250 bytes above 0x7F.
// Empty words and repeats can occur, and the same seed gives the same list.
std::vector<std::string> randomList(unsigned seed, int count) {
    std::mt19937 random(seed);
    std::vector<std::string> words;
    for (int k = 0; k < count; ++k) {
        std::string word;
        for (std::size_t n = random() % 16; n > 0; --n) word += "aeikmnorstz\xB9\xEA\xB3\xBF"[random() % 15];
        words.push_back(word);
    }
    return words;
}

TEST(GraphFile, WritingThenReadingGivesBackTheTrie) {
    NodeStore store;
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, listText(randomList(11, 20'000)));
    ASSERT_EQ(run.result, 0);
    std::vector<NodeLinks> written = storedNodes(run.trie);
    // Node 0 is written as well, so the file has ten bytes for each node of the trie.
    ASSERT_EQ(run.graph.size(), written.size() * 10);

    // The store is given a different trie first, so a load that did nothing could not pass. The
    // graph path is still the one that the stage 1 run set.
    ASSERT_TRUE(initNodeStore(store));
    insertWord(store, "inny");
    CapturedLogs logs;
    ASSERT_EQ(readGraphFile(pathGraph, store, logs), 0);
    EXPECT_EQ(logs.messages(), "***Wczytuje z pliku Dawgowego \nIlosc wezlow " + std::to_string(written.size()) + "\n");
    EXPECT_EQ(storedNodes(store), written);
}

// Replaceable writer calls that fail in the ways a disk can.
int writeCalls = 0;
// The first two calls write at most 1000 bytes each and the third fails, so the graph must be
// longer than 2000 bytes for the failure to be reached. The count lives outside the function,
// because the writer takes a plain function, and has to be set back to 0 before each run.
long writeThenFail(int descriptor, const void* data, std::size_t size) {
    if (++writeCalls > 2) return failingWrite(descriptor, data, size);
    return realWriterSystemCalls().write(descriptor, data, std::min<std::size_t>(size, 1000));
}
// Seven bytes are fewer than a record has, so the cuts fall inside records and the writer must
// carry on from the exact byte where the last call stopped.
long shortWrite(int descriptor, const void* data, std::size_t size) {
    return realWriterSystemCalls().write(descriptor, data, std::min<std::size_t>(size, 7));
}

// Builds the log expected of a failed run from that of a good one: everything up to the closing
// line is the same, and only that line is replaced by the failure message.
std::string failedWriteLog(const std::string& log) {
    std::string done = "Zapisalem DAWGA w 0 sekund \n";
    EXPECT_TRUE(log.ends_with(done));
    return log.substr(0, log.size() - done.size()) + "ZLE ZAPISANY\n";
}

// Counts the direct entries of the folder, so a temporary file left behind would raise the number.
std::size_t filesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(GraphFile, AFailedWriteLeavesTheOldFileAndReportsIt) {
    const WriterSystemCalls& real = realWriterSystemCalls();
    // Each case replaces one call and keeps the real ones for the rest, so the report can only
    // come from the step named.
    const struct {
        const char* name;
        WriterSystemCalls calls;
        const char* report;  // before the target's name
    } cases[] = {
        {"no room at the first write", {failingWrite, real.sync, real.close, real.rename}, "Write error on file '"},
        {"no room after two writes", {writeThenFail, real.sync, real.close, real.rename}, "Write error on file '"},
        {"flush to disk fails", {real.write, failingSync, real.close, real.rename}, "Write error on file '"},
        {"close fails", {real.write, real.sync, closeThenFail, real.rename}, "can't close file '"},
        {"rename fails", {real.write, real.sync, real.close, failingRename}, "can't put the new file in place of '"},
    };
    std::string text = listText(randomList(5, 300));
    for (const auto& test : cases) {
        TemporaryFolder folder;
        Stage1Outcome good = runStage1On(folder, text, "good");
        ASSERT_EQ(good.result, 0);
        // Ensures that the case which fails after two writes of up to 1000 bytes still has data
        // left for its third call.
        ASSERT_GT(good.graph.size(), 3000u);
        std::string target = folder.file("slowa.nsk").string();
        Bytes old = hex("00 00 00 00 00 00 00 00 4E 5A 01 02 03 04 05");
        writeBytes(target, old);

        writeCalls = 0;
        // Put in place only after the good run and the old file are done, so that just the next
        // run meets the failing call. It ends with the loop pass, since the next pass starts with
        // a run that has to succeed.
        WriterCallsInUse failing(test.calls);
        Stage1Outcome run = runStage1On(folder, text);
        EXPECT_EQ(run.result, 1) << test.name;
        EXPECT_EQ(run.messages, failedWriteLog(good.messages)) << test.name;
        // The cases give the report only up to the file name; the next check looks for the error
        // number after it, and the last one for a single line in all.
        EXPECT_TRUE(run.errors.starts_with(test.report + target)) << test.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(target + "' (error "), std::string::npos) << test.name << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << test.name << ": " << run.errors;
        EXPECT_EQ(run.graph, old) << test.name;
        EXPECT_EQ(filesIn(folder.path()), 4u) << test.name;  // two lists, two graphs: nothing half-written
    }
}

TEST(GraphFile, AGraphInAFolderThatIsNotThereIsNotWritten) {
    TemporaryFolder folder;
    std::string text = listText(randomList(6, 50));
    // Run for the list and the paths it leaves behind; after it only the graph path is changed.
    Stage1Outcome good = runStage1On(folder, text);
    std::string target = folder.file("brak").string() + "/slowa.nsk";
    ASSERT_TRUE(setPath(pathGraph, target, ConversionLog{}));
    CapturedLogs logs;
    // Called directly, so that the graph path set above stays in force.
    EXPECT_EQ(runStage1(logs), 1);
    // Refused before the list is read.
    EXPECT_EQ(logs.messages(), "ZLE ZAPISANY\n");
    EXPECT_EQ(logs.errors(), "can't write '" + target + "': the folder '" + folder.file("brak").string() + "' does not exist; nothing written\n");
    // The missing folder must not be created on the way to the refusal.
    EXPECT_FALSE(fileExists(folder.file("brak")));
}

TEST(GraphFile, ShortWritesStillWriteTheWholeFile) {
    TemporaryFolder folder;
    std::string text = listText(randomList(7, 300));
    Stage1Outcome good = runStage1On(folder, text, "good");
    const WriterSystemCalls& real = realWriterSystemCalls();
    WriterCallsInUse shortWrites({shortWrite, real.sync, real.close, real.rename});
    Stage1Outcome run = runStage1On(folder, text);
    EXPECT_EQ(run.result, 0);
    // Short writes are no fault, so neither the log nor the file may differ from those of the run
    // with the real calls.
    EXPECT_EQ(run.messages, good.messages);
    EXPECT_EQ(run.graph, good.graph);
}

// The writer packs records a block at a time: counts around its blocks, each
// record the node it stands for, against records encoded one by one.
TEST(GraphFile, WritesEveryNodeAcrossTheWritersBlocks) {
    NodeStore store;
    // One record less than 4096, exactly that many and one more, then two full blocks, and 12,289,
    // which is three times 4096 plus a last block of a single record.
    for (std::uint32_t count : {1u, 4095u, 4096u, 4097u, 8192u, 12'289u}) {
        Bytes expected;
        std::vector<NodeLinks> nodes;
        makeRecords(count, expected, nodes, count);
        ASSERT_TRUE(initNodeStore(store, count));
        for (std::uint32_t k = 0; k < count; ++k) {
            store[k].letter = nodes[k].letter;
            store[k].isWordEnd = nodes[k].isWordEnd;
            store[k].nextSibling = nodes[k].nextSibling;
            store[k].firstChild = nodes[k].firstChild;
        }
        // The nodes were put straight into their slots, so the count has to be set by hand; the
        // writer is expected to write exactly this many records.
        store.nodeCount = count;
        TemporaryFolder folder;
        ASSERT_TRUE(allocateWorkBuffers());
        ASSERT_TRUE(setPath(pathGraph, folder.file("g.nsk").string(), ConversionLog{}));
        CapturedLogs logs;
        EXPECT_EQ(writeGraphFile(pathGraph, store, logs), 0) << count;
        EXPECT_EQ(logs.messages(), "*** Zapisuje DAWGa na dysk\nZapisalem DAWGA w 0 sekund \n");
        EXPECT_EQ(readBytes(folder.file("g.nsk")), expected) << count << " records";
    }
}

}  // namespace

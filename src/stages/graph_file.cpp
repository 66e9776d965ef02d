/*
 * Moves the graph between the node store and its file. Both ways of saving go through saveGraph,
 * which packs the nodes into blocks; loading sizes the store from the file's size, appends each
 * record as the next node and feeds the new nodes to the link check as it goes. The links are
 * stored as read, so their check is left to LinkCheck and the caller. A run that keeps its graph
 * in memory logs the lines of a load without doing one.
 */
#include "stages/graph_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/graph_check.h"
#include "graph/node_store.h"
#include "io/file_reader.h"
#include "io/record_reader.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "stages/internal/kept_run.h"
#include "stages/internal/stage_file.h"
#include "stages/signed_big_endian32.h"

// The links come already encoded and are copied as bytes; only the flag and the letter are taken
// from source.
void packGraphRecord(const GraphNode& source, const unsigned char nextSibling[4], const unsigned char firstChild[4],
                     unsigned char record[graphRecordSize]) {
    std::memcpy(record, nextSibling, 4);
    std::memcpy(record + 4, firstChild, 4);
    record[8] = source.isWordEnd ? 'T' : 'N';
    record[9] = source.letter;
}

// The slot at nodeCount must already exist, as nothing is reserved here; readGraphFile reserves
// for a whole block first. Any flag byte other than 'T' is read as no word end.
void unpackGraphRecord(NodeStore& store, const unsigned char record[graphRecordSize]) {
    store[store.nodeCount] = GraphNode{record[9], static_cast<unsigned char>(record[8] == 'T' ? 1 : 0),
                                       PackedIndex(decodeSignedBigEndian32(record)), PackedIndex(decodeSignedBigEndian32(record + 4))};
    ++store.nodeCount;
}

namespace {

int saveGraph(const char* path, const NodeStore& store, bool toFile, const ConversionLog& log, HeldStageFiles* held = nullptr) {
    return saveStageFile(path, toFile, log, "*** Zapisuje DAWGa na dysk", "Zapisalem DAWGA w %ld sekund \n", [&store](SafeFileWriter& file) {
        // Records are packed where they are written from, a block at a time:
        // millions of them, each copied again would cost more than its encoding.
        constexpr std::uint32_t blockRecords = 4096;
        std::vector<unsigned char> block(std::size_t{blockRecords} * graphRecordSize);
        unsigned char next[4];
        unsigned char child[4];
        const std::uint32_t nodeCount = store.nodeCount;
        for (std::uint32_t first = 0; first < nodeCount;) {
            // The last block may be short: 10,000 nodes go out as 4096, 4096 and 1808. An empty
            // store writes no block.
            std::uint32_t records = std::min(blockRecords, nodeCount - first);
            unsigned char* record = block.data();
            for (std::uint32_t node = first; node < first + records; ++node, record += graphRecordSize) {
                encodeSignedBigEndian32(store[node].nextSibling, next);
                encodeSignedBigEndian32(store[node].firstChild, child);
                packGraphRecord(store[node], next, child, record);
            }
            file.write(block.data(), std::size_t{records} * graphRecordSize);
            first += records;
        }
    }, held);
}

void logGraphCount(const NodeStore& store, const ConversionLog& log) {
    logLineFormatted(log, "Ilosc wezlow %ld", static_cast<long>(store.nodeCount));
}

}  // namespace

int writeGraphFile(const char* path, const NodeStore& store, const ConversionLog& log) { return saveGraph(path, store, true, log); }

// An empty name means that no graph file is wanted, so path must not be null: its first character
// is read here.
int handOnGraphFile(const char* path, const NodeStore& store, const ConversionLog& log, HeldStageFiles* held) {
    return saveGraph(path, store, path[0] != '\0', log, held);
}

void logKeptGraphRead(const NodeStore& store, const ConversionLog& log) {
    logLine(log, "***Wczytuje z pliku Dawgowego ");
    logGraphCount(store, log);
}

int readGraphFile(const char* path, NodeStore& store, const ConversionLog& log, LinkCheck* links, std::uint64_t* strayBytes) {
    FileReader file(log);
    if (!file.open(path)) {
        logLine(log, "ZLE OTWARTY");
        return 1;
    }
    logLine(log, "***Wczytuje z pliku Dawgowego ");
    // Without a known size, expected stays 0: the store then grows block by block and links is not
    // started. A size of 25 bytes gives 2 records. The test against 32 bits must come before the
    // casts below, which would drop the upper bits.
    std::uint64_t expected = file.size() ? *file.size() / graphRecordSize : 0;
    // Every record is unpacked whole, so the nodes the file fills need no
    // reset of their own.
    if (expected > 0xFFFFFFFFu || !initNodeStoreAbove(store, static_cast<std::uint32_t>(expected), static_cast<std::uint32_t>(expected)) ||
        (links && expected > 0 && !links->start(static_cast<std::uint32_t>(expected)))) {
        logOutOfMemory(log);
        return 1;
    }
    // From here nodeCount is the place the next record goes to, so it has to start at 0 although
    // the slots are already there.
    store.nodeCount = 0;

    PagesFaultedIn faulting = store.faultInMeanwhile(0, static_cast<std::size_t>(expected));
    RecordReader reader(file, graphRecordSize);
    bool outOfMemory = false;
    for (std::span<const unsigned char> block; !(block = reader.next()).empty();) {
        std::size_t records = block.size() / graphRecordSize;
        // Room is needed beyond the first estimate when the size was unknown or the file grew. The
        // sum is made in 64 bits so that it cannot wrap.
        if (!reserveNodes(store, std::uint64_t{store.nodeCount} + records)) {
            // Leaves the loop instead of returning, so that the slots not yet filled are still
            // reset below.
            outOfMemory = true;
            break;
        }
        // The check takes the nodes in small runs, while they are in the cache.
        constexpr std::size_t run = 512;
        for (std::size_t first = 0; first < records; first += run) {
            std::size_t end = std::min(records, first + run);
            for (std::size_t record = first; record < end; ++record) unpackGraphRecord(store, &block[record * graphRecordSize]);
            // The range starts at the first node of this run and ends before nodeCount: with 1000
            // nodes loaded before a full run, it is 1000 to 1512. The nodes must be unpacked
            // first, since the check reads them from the store.
            if (links) links->add(store, static_cast<std::uint32_t>(store.nodeCount - (end - first)), store.nodeCount);
        }
    }
    // A file that shrank while being read, or a load cut short, leaves slots
    // it was to fill.
    if (store.nodeCount < expected) std::fill(store.data() + store.nodeCount, store.data() + expected, initialGraphNode);
    if (outOfMemory) {
        logOutOfMemory(log);
        return 1;
    }
    // A failed read ends the loop just as the end of the file does, so it is told apart only here,
    // before the graph is counted as loaded.
    if (file.failed()) {
        logLine(log, "ZLE OTWARTY");
        return 1;
    }
    // Worked out from the file's size, so it is 0 when the size is unknown; 25 bytes leave 5.
    if (strayBytes) *strayBytes = file.size() ? *file.size() % graphRecordSize : 0;
    logGraphCount(store, log);
    return 0;
}

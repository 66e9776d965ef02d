#include "stages/graph_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/graph_check.h"
#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "io/file_reader.h"
#include "io/record_reader.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "stages/signed_big_endian32.h"
#include "stages/stage_file.h"

void packGraphRecord(std::uint32_t node, const unsigned char nextSibling[4], const unsigned char firstChild[4],
                     unsigned char record[graphRecordSize]) {
    const GraphNode& source = NodeStore[node];
    std::memcpy(record, nextSibling, 4);
    std::memcpy(record + 4, firstChild, 4);
    record[8] = source.isWordEnd ? 'T' : 'N';
    record[9] = source.letter;
}

void unpackGraphRecord(const unsigned char record[graphRecordSize]) {
    GraphNode& node = NodeStore[nodeCount];
    node = initialGraphNode;
    node.nextSibling = decodeSignedBigEndian32(record);
    node.firstChild = decodeSignedBigEndian32(record + 4);
    node.isWordEnd = record[8] == 'T' ? 1 : 0;
    node.letter = record[9];
    ++nodeCount;
}

namespace {

int saveGraph(bool toFile) {
    return saveStageFile(pathGraph, toFile, "*** Zapisuje DAWGa na dysk", "Zapisalem DAWGA w %ld sekund \n", [](SafeFileWriter& file) {
        // Records are packed where they are written from, a block at a time:
        // millions of them, each copied again would cost more than its encoding.
        constexpr std::uint32_t blockRecords = 4096;
        std::vector<unsigned char> block(std::size_t{blockRecords} * graphRecordSize);
        unsigned char next[4];
        unsigned char child[4];
        for (std::uint32_t first = 0; first < nodeCount;) {
            std::uint32_t records = std::min(blockRecords, nodeCount - first);
            unsigned char* record = block.data();
            for (std::uint32_t node = first; node < first + records; ++node, record += graphRecordSize) {
                encodeSignedBigEndian32(NodeStore[node].nextSibling, next);
                encodeSignedBigEndian32(NodeStore[node].firstChild, child);
                packGraphRecord(node, next, child, record);
            }
            file.write(block.data(), std::size_t{records} * graphRecordSize);
            first += records;
        }
    });
}

void logGraphCount() {
    std::snprintf(messageBuffer, scratchBufferSize, "Ilosc wezlow %ld", static_cast<long>(nodeCount));
    logLine(messageBuffer);
}

}  // namespace

int writeGraphFile() { return saveGraph(true); }

int handOnGraphFile() { return saveGraph(pathGraph[0] != '\0'); }

void logKeptGraphRead() {
    logLine("***Wczytuje z pliku Dawgowego ");
    logGraphCount();
}

int readGraphFile(LinkCheck* links, std::uint64_t* strayBytes) {
    FileReader file;
    if (!file.open(pathGraph)) {
        logLine("ZLE OTWARTY");
        return 1;
    }
    logLine("***Wczytuje z pliku Dawgowego ");
    std::uint64_t expected = file.size() ? *file.size() / graphRecordSize : 0;
    // Every record is unpacked onto an initial node, so the nodes the file
    // fills need no reset of their own.
    if (expected > 0xFFFFFFFFu || !initNodeStoreAbove(static_cast<std::uint32_t>(expected), static_cast<std::uint32_t>(expected)) ||
        (links && expected > 0 && !links->start(static_cast<std::uint32_t>(expected)))) {
        logOutOfMemory();
        return 1;
    }
    nodeCount = 0;

    PagesFaultedIn faulting = NodeStore.faultInMeanwhile(0, static_cast<std::size_t>(expected));
    RecordReader reader(file, graphRecordSize);
    bool outOfMemory = false;
    for (std::span<const unsigned char> block; !(block = reader.next()).empty();) {
        std::size_t records = block.size() / graphRecordSize;
        if (!reserveNodes(std::uint64_t{nodeCount} + records)) {
            outOfMemory = true;
            break;
        }
        // The check takes the nodes in small runs, while they are in the cache.
        constexpr std::size_t run = 512;
        for (std::size_t first = 0; first < records; first += run) {
            std::size_t end = std::min(records, first + run);
            for (std::size_t record = first; record < end; ++record) unpackGraphRecord(&block[record * graphRecordSize]);
            if (links) links->add(static_cast<std::uint32_t>(nodeCount - (end - first)), nodeCount);
        }
    }
    // A file that shrank while being read, or a load cut short, leaves slots
    // it was to fill.
    if (nodeCount < expected) std::fill(NodeStore.data() + nodeCount, NodeStore.data() + expected, initialGraphNode);
    if (outOfMemory) {
        logOutOfMemory();
        return 1;
    }
    if (file.failed()) {
        logLine("ZLE OTWARTY");
        return 1;
    }
    if (strayBytes) *strayBytes = file.size() ? *file.size() % graphRecordSize : 0;
    logGraphCount();
    return 0;
}

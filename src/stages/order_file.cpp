#include "stages/order_file.h"

#include <cstdio>
#include <vector>

#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "io/file_reader.h"
#include "io/safe_file_writer.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "stages/signed_big_endian32.h"

namespace {
constexpr std::size_t entriesPerBlock = 250'000;
}

int writeOrderFile() {
    long start = wallClockSeconds();
    logLine("*** Zapisuje sasiadow z DAWGa na dysk");
    SafeFileWriter file(pathOrder);
    if (file.open()) {
        std::vector<unsigned char> block(entriesPerBlock * orderRecordSize);
        std::size_t filled = 0;
        for (std::uint32_t entry : nodeOrder) {
            encodeSignedBigEndian32(entry, block.data() + filled);
            filled += orderRecordSize;
            if (filled == block.size()) {
                file.write(block.data(), filled);
                filled = 0;
            }
        }
        file.write(block.data(), filled);
    }
    if (!file.commit()) {
        logLine("ZLE ZAPISANY");
        return 1;
    }
    std::snprintf(messageBuffer, scratchBufferSize, "Zapisalem sasiadow z DAWGA w %ld sekund\n", wallClockSeconds() - start);
    logText(messageBuffer);
    return 0;
}

int readOrderFile() {
    long start = wallClockSeconds();
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    FileReader file;
    bool complete = file.open(pathOrder);
    std::vector<unsigned char> block(entriesPerBlock * orderRecordSize);
    std::size_t entry = 0;
    while (complete && entry < nodeOrder.size()) {
        std::size_t wanted = std::min(nodeOrder.size() - entry, entriesPerBlock) * orderRecordSize;
        std::size_t got = file.readFully(reinterpret_cast<char*>(block.data()), wanted);
        for (std::size_t at = 0; at + orderRecordSize <= got; at += orderRecordSize)
            nodeOrder[entry++] = decodeSignedBigEndian32(block.data() + at);
        complete = got == wanted && !file.failed();
    }
    if (!complete) {
        logLine("ZLY PLIK SASIADOW");
        return 1;
    }
    std::snprintf(messageBuffer, scratchBufferSize, "Wczytalem sasiadow z DAWGA w %ld sekund", wallClockSeconds() - start);
    logLine(messageBuffer);
    return 0;
}

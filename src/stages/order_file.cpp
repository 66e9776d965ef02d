#include "stages/order_file.h"

#include <cstdio>

#include "graph/work_buffers.h"
#include "io/file_reader.h"
#include "io/record_reader.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "stages/signed_big_endian32.h"
#include "stages/stage_file.h"

namespace {

int saveOrder(const NodeOrder& nodeOrder, bool toFile) {
    return saveStageFile(pathOrder, toFile, "*** Zapisuje sasiadow z DAWGa na dysk", "Zapisalem sasiadow z DAWGA w %ld sekund\n",
                         [&nodeOrder](SafeFileWriter& file) {
                             unsigned char record[orderRecordSize];
                             for (std::uint32_t entry : nodeOrder) {
                                 encodeSignedBigEndian32(entry, record);
                                 file.write(record, orderRecordSize);
                             }
                         });
}

}  // namespace

int writeOrderFile(const NodeOrder& nodeOrder) { return saveOrder(nodeOrder, true); }

int handOnOrderFile(const NodeOrder& nodeOrder) { return saveOrder(nodeOrder, pathOrder[0] != '\0'); }

void logKeptOrderRead() {
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    logLine("Wczytalem sasiadow z DAWGA w 0 sekund");
}

int readOrderFile(NodeOrder& nodeOrder, OrderCheck* check) {
    long start = wallClockSeconds();
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    FileReader file;
    bool complete = file.open(pathOrder);
    if (complete) {
        RecordReader reader(file, orderRecordSize);
        std::size_t entry = 0;
        for (std::span<const unsigned char> block; entry < nodeOrder.size() && !(block = reader.next(nodeOrder.size() - entry)).empty();) {
            const std::size_t first = entry;
            for (std::size_t at = 0; at < block.size(); at += orderRecordSize) nodeOrder[entry++] = decodeSignedBigEndian32(&block[at]);
            if (check) check->add(std::span<const std::uint32_t>(nodeOrder).subspan(first, entry - first));
        }
        complete = entry == nodeOrder.size() && !file.failed();
    }
    if (!complete) {
        logLine("ZLY PLIK SASIADOW");
        return 1;
    }
    std::snprintf(messageBuffer, scratchBufferSize, "Wczytalem sasiadow z DAWGA w %ld sekund", wallClockSeconds() - start);
    logLine(messageBuffer);
    return 0;
}

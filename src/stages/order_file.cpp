#include "stages/order_file.h"

#include <cstdio>

#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "io/file_reader.h"
#include "io/record_reader.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "stages/signed_big_endian32.h"
#include "stages/stage_file.h"

namespace {

int saveOrder(bool toFile) {
    return saveStageFile(pathOrder, toFile, "*** Zapisuje sasiadow z DAWGa na dysk", "Zapisalem sasiadow z DAWGA w %ld sekund\n",
                         [](SafeFileWriter& file) {
                             unsigned char record[orderRecordSize];
                             for (std::uint32_t entry : nodeOrder) {
                                 encodeSignedBigEndian32(entry, record);
                                 file.write(record, orderRecordSize);
                             }
                         });
}

}  // namespace

int writeOrderFile() { return saveOrder(true); }

int handOnOrderFile() { return saveOrder(pathOrder[0] != '\0'); }

void logKeptOrderRead() {
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    logLine("Wczytalem sasiadow z DAWGA w 0 sekund");
}

void refuseOrder(const OrderFault& fault) {
    Refusal refusal{Refusal::Reason::badOrder, pathOrder, pathGraph};
    refusal.orderFault = fault;
    logRefusal(refusal);
}

int readOrderFile(OrderCheck* check) {
    long start = wallClockSeconds();
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    FileReader file;
    const bool opened = file.open(pathOrder);
    bool complete = opened;
    std::size_t entry = 0;
    if (opened) {
        RecordReader reader(file, orderRecordSize);
        for (std::span<const unsigned char> block; entry < nodeOrder.size() && !(block = reader.next(nodeOrder.size() - entry)).empty();) {
            const std::size_t first = entry;
            for (std::size_t at = 0; at < block.size(); at += orderRecordSize) nodeOrder[entry++] = decodeSignedBigEndian32(&block[at]);
            if (check) check->add(std::span<const std::uint32_t>(nodeOrder).subspan(first, entry - first));
        }
        complete = entry == nodeOrder.size() && !file.failed();
    }
    if (!complete) {
        logLine("ZLY PLIK SASIADOW");
        // A file that did not open or read is named by the file layer's report.
        if (opened && !file.failed()) refuseOrder({OrderFault::Kind::tooFewEntries, 0, 0, entry, nodeOrder.size()});
        return 1;
    }
    std::snprintf(messageBuffer, scratchBufferSize, "Wczytalem sasiadow z DAWGA w %ld sekund", wallClockSeconds() - start);
    logLine(messageBuffer);
    return 0;
}

#include "stages/order_file.h"

#include <cstdio>

#include "io/file_reader.h"
#include "io/record_reader.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "stages/signed_big_endian32.h"
#include "stages/stage_file.h"

namespace {

int saveOrder(const char* path, const NodeOrder& nodeOrder, bool toFile) {
    return saveStageFile(path, toFile, "*** Zapisuje sasiadow z DAWGa na dysk", "Zapisalem sasiadow z DAWGA w %ld sekund\n",
                         [&nodeOrder](SafeFileWriter& file) {
                             unsigned char record[orderRecordSize];
                             for (std::uint32_t entry : nodeOrder) {
                                 encodeSignedBigEndian32(entry, record);
                                 file.write(record, orderRecordSize);
                             }
                         });
}

}  // namespace

int writeOrderFile(const char* path, const NodeOrder& nodeOrder) { return saveOrder(path, nodeOrder, true); }

int handOnOrderFile(const char* path, const NodeOrder& nodeOrder) { return saveOrder(path, nodeOrder, path[0] != '\0'); }

void logKeptOrderRead() {
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    logLine("Wczytalem sasiadow z DAWGA w 0 sekund");
}

int readOrderFile(const char* path, NodeOrder& nodeOrder, OrderCheck* check) {
    long start = wallClockSeconds();
    logLine("*** Wczytuje sasiadow z DAWGa na dysk");
    FileReader file;
    bool complete = file.open(path);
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
    logLineFormatted("Wczytalem sasiadow z DAWGA w %ld sekund", wallClockSeconds() - start);
    return 0;
}

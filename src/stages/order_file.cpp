/*
 * Carries the neighbour order between memory and disk as bare 4-byte records. Both writers go
 * through saveOrder, and a run that keeps the order in memory still logs the lines a file run
 * would. Reading fills an order the caller has already sized, so that size, not the file's length,
 * decides how many records are wanted.
 */
#include "stages/internal/order_file.h"

#include <cstdio>

#include "io/file_reader.h"
#include "io/record_reader.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "stages/internal/kept_run.h"
#include "stages/internal/stage_file.h"
#include "stages/signed_big_endian32.h"

namespace {

// Without toFile the lambda is never run, so path may then be empty.
int saveOrder(const char* path, const NodeOrder& nodeOrder, bool toFile, const ConversionLog& log, HeldStageFiles* held = nullptr) {
    return saveStageFile(path, toFile, log, "*** Zapisuje sasiadow z DAWGa na dysk", "Zapisalem sasiadow z DAWGA w %ld sekund\n",
                         [&nodeOrder](SafeFileWriter& file) {
                             unsigned char record[orderRecordSize];
                             for (std::uint32_t entry : nodeOrder) {
                                 encodeSignedBigEndian32(entry, record);
                                 file.write(record, orderRecordSize);
                             }
                         },
                         held);
}

}  // namespace

int writeOrderFile(const char* path, const NodeOrder& nodeOrder, const ConversionLog& log) { return saveOrder(path, nodeOrder, true, log); }

int handOnOrderFile(const char* path, const NodeOrder& nodeOrder, const ConversionLog& log, HeldStageFiles* held) {
    return saveOrder(path, nodeOrder, path[0] != '\0', log, held);
}

void logKeptOrderRead(const ConversionLog& log) {
    logLine(log, "*** Wczytuje sasiadow z DAWGa na dysk");
    // The text is readOrderFile's closing line with its seconds fixed at 0, so the two wordings
    // must change together.
    logLine(log, "Wczytalem sasiadow z DAWGA w 0 sekund");
}

void refuseOrder(const char* orderPath, const char* graphPath, const OrderFault& fault, const ConversionLog& log) {
    Refusal refusal{Refusal::Reason::badOrder, orderPath, graphPath};
    refusal.orderFault = fault;
    logRefusal(log, refusal);
}

int readOrderFile(const char* path, const char* graphPath, NodeOrder& nodeOrder, const ConversionLog& log, OrderCheck* check) {
    long start = wallClockSeconds(log);
    logLine(log, "*** Wczytuje sasiadow z DAWGa na dysk");
    FileReader file(log);
    const bool opened = file.open(path);
    bool complete = opened;
    std::size_t entry = 0;
    if (opened) {
        RecordReader reader(file, orderRecordSize);
        // The size test comes first, so a full order asks for no further block. With 3 entries
        // wanted and 20 bytes in the file, 12 bytes are decoded and 8 ignored. An empty block ends
        // the loop early, leaving entry below the size.
        for (std::span<const unsigned char> block; entry < nodeOrder.size() && !(block = reader.next(nodeOrder.size() - entry)).empty();) {
            const std::size_t first = entry;
            for (std::size_t at = 0; at < block.size(); at += orderRecordSize) nodeOrder[entry++] = decodeSignedBigEndian32(&block[at]);
            // The check gets the decoded numbers of this block alone, in file order.
            if (check) check->add(std::span<const std::uint32_t>(nodeOrder).subspan(first, entry - first));
        }
        // An order of no entries is complete as soon as the file opens.
        complete = entry == nodeOrder.size() && !file.failed();
    }
    if (!complete) {
        logLine(log, "ZLY PLIK SASIADOW");
        // A file that did not open or read is named by the file layer's report.
        if (opened && !file.failed()) refuseOrder(path, graphPath, {OrderFault::Kind::tooFewEntries, 0, 0, entry, nodeOrder.size()}, log);
        return 1;
    }
    logLineFormatted(log, "Wczytalem sasiadow z DAWGA w %ld sekund", wallClockSeconds(log) - start);
    return 0;
}

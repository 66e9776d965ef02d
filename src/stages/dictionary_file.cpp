/*
 * Carries dictionary records between memory and disk. On the way out, writeDictionaryFile adds the
 * message log and timing around writeDictionaryRecords, which packs and writes one node at a time;
 * on the way in, readDictionaryFile unpacks whole records into a vector and counts what is left
 * over.
 */
#include "stages/dictionary_file.h"

#include <cstdio>

#include "io/file_reader.h"
#include "io/record_reader.h"
#include "io/safe_file_writer.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "stages/signed_big_endian32.h"

void packDictionaryRecord(const CompactNode& node, unsigned char record[dictionaryRecordSize]) {
    encodeSignedBigEndian32(node.childPosition, record);
    // Code 5 with both flags gives 5 + 38 x 3 = 119; reading back, 119 % 38 is 5, 119 / 38 is 3,
    // which is odd, and 119 / 76 is 1.
    record[4] = recordByte(letterCode(node.letter), node.isWordEnd != 0, node.isLastSibling != 0);
}

DictionaryRecord unpackDictionaryRecord(const unsigned char record[dictionaryRecordSize]) {
    return {decodeSignedBigEndian32(record), record[4]};
}

bool writeDictionaryRecords(const char* path, const CompactNode* records, std::size_t count, const ConversionLog& log) {
    SafeFileWriter file(path, log);
    if (file.open()) {
        unsigned char record[dictionaryRecordSize];
        for (std::size_t position = 0; position < count; ++position) {
            packDictionaryRecord(records[position], record);
            file.write(record, dictionaryRecordSize);
        }
    }
    // Commit runs even when the open failed, and its result alone tells the caller whether the
    // file was written.
    return file.commit();
}

int writeDictionaryFile(const char* path, const CompactGraph& compact, const ConversionLog& log) {
    long start = wallClockSeconds(log);
    logLine(log, "*** Zapisuje kDAWGa na dysk");
    if (!writeDictionaryRecords(path, compact.data(), compact.size(), log)) {
        logLine(log, "ZLE ZAPISANY");
        return 1;
    }
    logLineFormatted(log, "Zapisalem kDAWGA w %ld sekund", wallClockSeconds(log) - start);
    return 0;
}

bool readDictionaryFile(const char* path, std::vector<DictionaryRecord>& records, std::size_t& trailingBytes, const ConversionLog& log) {
    records.clear();
    trailingBytes = 0;
    FileReader file(log);
    if (!file.open(path)) return false;
    RecordReader reader(file, dictionaryRecordSize);
    for (std::span<const unsigned char> block; !(block = reader.next()).empty();)
        for (std::size_t at = 0; at < block.size(); at += dictionaryRecordSize) records.push_back(unpackDictionaryRecord(&block[at]));
    trailingBytes = reader.trailingBytes();
    // An empty block ends the loop after a failed read too, so only this test tells a failure from
    // the end; records may then hold the part already read.
    return !file.failed();
}

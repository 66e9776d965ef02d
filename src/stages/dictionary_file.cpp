#include "stages/dictionary_file.h"

#include <cstdio>

#include "graph/letter_code.h"
#include "graph/work_buffers.h"
#include "io/file_reader.h"
#include "io/safe_file_writer.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/merge.h"
#include "stages/signed_big_endian32.h"

void packDictionaryRecord(const CompactNode& node, unsigned char record[dictionaryRecordSize]) {
    encodeSignedBigEndian32(node.childPosition, record);
    record[4] = static_cast<unsigned char>(letterCode(node.letter) + 38 * (2 * node.isWordEnd + node.isLastSibling));
}

DictionaryRecord unpackDictionaryRecord(const unsigned char record[dictionaryRecordSize]) {
    return {decodeSignedBigEndian32(record), record[4]};
}

bool writeDictionaryRecords(const char* path, const CompactNode* records, std::size_t count) {
    SafeFileWriter file(path);
    if (file.open()) {
        unsigned char block[4096 * dictionaryRecordSize];
        std::size_t filled = 0;
        for (std::size_t position = 0; position < count; ++position) {
            packDictionaryRecord(records[position], block + filled);
            filled += dictionaryRecordSize;
            if (filled == sizeof block) {
                file.write(block, filled);
                filled = 0;
            }
        }
        file.write(block, filled);
    }
    return file.commit();
}

int writeDictionaryFile() {
    long start = wallClockSeconds();
    logLine("*** Zapisuje kDAWGa na dysk");
    if (!writeDictionaryRecords(pathDictionary, CompactGraph.data(), std::size_t{liveCount} + 2)) {
        logLine("ZLE ZAPISANY");
        return 1;
    }
    std::snprintf(messageBuffer, scratchBufferSize, "Zapisalem kDAWGA w %ld sekund", wallClockSeconds() - start);
    logLine(messageBuffer);
    return 0;
}

bool readDictionaryFile(const char* path, std::vector<DictionaryRecord>& records, std::size_t& trailingBytes) {
    records.clear();
    trailingBytes = 0;
    FileReader file;
    if (!file.open(path)) return false;
    unsigned char block[4096 * dictionaryRecordSize];
    std::size_t carried = 0;
    for (;;) {
        std::size_t got = file.read(reinterpret_cast<char*>(block) + carried, sizeof block - carried);
        if (got == 0) break;
        std::size_t available = carried + got;
        std::size_t at = 0;
        for (; at + dictionaryRecordSize <= available; at += dictionaryRecordSize)
            records.push_back(unpackDictionaryRecord(block + at));
        carried = available - at;
        for (std::size_t byte = 0; byte < carried; ++byte) block[byte] = block[at + byte];
    }
    trailingBytes = carried;
    return !file.failed();
}

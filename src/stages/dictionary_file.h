// The dictionary file (.slo) that the game reads: 5-byte records, no header.
// Bytes 0-3 the childPosition (signedBigEndian32), byte 4 the letterCode
// + 38 x isLastSibling + 76 x isWordEnd. Record 0 is the sentinel, the root
// list starts at record 1, and the file ends with two zero records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/letter_code.h"
#include "log/conversion_log.h"
#include "minimize/compact_graph.h"

constexpr std::size_t dictionaryRecordSize = 5;

// Byte 4 of a record. The flags count in steps of one more than the
// largest letter code, so that the code is what remains.
constexpr int flagStep = largestLetterCode + 1;  // 38
constexpr unsigned char recordByte(int letterCode, bool isWordEnd, bool isLastSibling) {
    return static_cast<unsigned char>(letterCode + flagStep * (2 * (isWordEnd ? 1 : 0) + (isLastSibling ? 1 : 0)));
}
constexpr unsigned char largestRecordByte = recordByte(largestLetterCode, true, true);  // 151
constexpr unsigned char sentinelByte = recordByte(letterCode(sentinelNode.letter), false, true);  // 37 + 38

void packDictionaryRecord(const CompactNode& node, unsigned char record[dictionaryRecordSize]);

struct DictionaryRecord {
    std::uint32_t childPosition;
    unsigned char flagsAndCode;  // byte 4 as stored
    int letterCode() const { return flagsAndCode % flagStep; }
    bool isLastSibling() const { return (flagsAndCode / flagStep) % 2 != 0; }
    bool isWordEnd() const { return flagsAndCode / (2 * flagStep) != 0; }
};

DictionaryRecord unpackDictionaryRecord(const unsigned char record[dictionaryRecordSize]);

// Writes the whole compact graph, positions 0 to liveCount + 1, to path. 0
// when written; 1 after "ZLE ZAPISANY", with any earlier file left as it was.
int writeDictionaryFile(const char* path, const CompactGraph& compact, const ConversionLog& log);

// Writes any run of compact records to path; false when the file could not
// be written (reported in the error log), the old file left as it was.
bool writeDictionaryRecords(const char* path, const CompactNode* records, std::size_t count, const ConversionLog& log);

// Reads a whole dictionary file. False when it cannot be opened or read.
// trailingBytes counts the bytes of an incomplete last record.
bool readDictionaryFile(const char* path, std::vector<DictionaryRecord>& records, std::size_t& trailingBytes, const ConversionLog& log);

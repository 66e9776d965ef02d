// The uncompressed graph file (.nsk): one 10-byte record per node from node 0,
// no header. Bytes 0-3 nextSibling and 4-7 firstChild (signedBigEndian32),
// byte 8 'T' for a word end and 'N' otherwise, byte 9 the letter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graph/node_store.h"
#include "log/conversion_log.h"

constexpr std::size_t graphRecordSize = 10;

void packGraphRecord(const GraphNode& source, const unsigned char nextSibling[4], const unsigned char firstChild[4],
                     unsigned char record[graphRecordSize]);

// Stores one record as node nodeCount of store and advances nodeCount.
void unpackGraphRecord(NodeStore& store, const unsigned char record[graphRecordSize]);

// Writes nodes 0 to nodeCount - 1 to path. 0 when written; 1 after
// "ZLE ZAPISANY", with any earlier file left as it was.
int writeGraphFile(const char* path, const NodeStore& store, const ConversionLog& log);

class LinkCheck;

// Loads the graph file at path into store, links as they stand, every node added
// to links (started for the count the file's size gives) when given. 0 when
// loaded; 1 after "ZLE OTWARTY" (the store untouched when the file did not
// open) or "ZA MALO PAMIECI". strayBytes, when given, gets the bytes after
// the last whole record.
int readGraphFile(const char* path, NodeStore& store, const ConversionLog& log, LinkCheck* links = nullptr,
                  std::uint64_t* strayBytes = nullptr);

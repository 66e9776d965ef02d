// The neighbour order file (.sas): the entries of nodeOrder, 4 bytes each in
// signedBigEndian32, no header. It belongs to the graph file it was computed
// from; nothing in it says which.
#pragma once

#include "log/conversion_log.h"
#include "minimize/node_order.h"

constexpr unsigned orderRecordSize = 4;

// Writes nodeOrder to path. 0 when written; 1 after "ZLE ZAPISANY", with
// any earlier file left as it was.
int writeOrderFile(const char* path, const NodeOrder& nodeOrder, const ConversionLog& log);

// The refusal of the order file at orderPath, read for the graph file at
// graphPath, for fault.
void refuseOrder(const char* orderPath, const char* graphPath, const OrderFault& fault, const ConversionLog& log);

// Reads as many entries as nodeOrder holds (nodeCount - 1, as
// allocateNodeOrder sizes it) from the file at path, each block passed to check
// (started) when given; bytes after them are ignored. 0 when read; 1 after
// "ZLY PLIK SASIADOW" when the file cannot be opened or read or holds fewer
// entries, refused as read for the graph file at graphPath.
int readOrderFile(const char* path, const char* graphPath, NodeOrder& nodeOrder, const ConversionLog& log,
                  OrderCheck* check = nullptr);

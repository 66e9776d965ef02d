// The neighbour order file (.sas): the entries of nodeOrder, 4 bytes each in
// signedBigEndian32, no header. It belongs to the graph file it was computed
// from; nothing in it says which.
#pragma once

constexpr unsigned orderRecordSize = 4;

// Writes nodeOrder to pathOrder. 0 when written; 1 after "ZLE ZAPISANY",
// with any earlier file left as it was.
int writeOrderFile();

// For the stages of one conversion in one run, which keep nodeOrder in
// memory: writeOrderFile when pathOrder names a file, otherwise only its log
// lines.
int handOnOrderFile();

// readOrderFile's log lines, for the order kept in memory.
void logKeptOrderRead();

class OrderCheck;
struct OrderFault;

// The refusal of pathOrder, read for pathGraph, for fault.
void refuseOrder(const OrderFault& fault);

// Reads nodeCount - 1 entries from pathOrder into nodeOrder, each block
// passed to check (started) when given; bytes after them are ignored. 0 when
// read; 1 after "ZLY PLIK SASIADOW" when the file cannot be opened or read
// or holds fewer entries.
int readOrderFile(OrderCheck* check = nullptr);

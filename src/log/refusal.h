// Why a stage refused, beside the code it writes to the message log: the
// first thing that failed, with the records and limits involved, for each
// front end to say in its user's words. The checkers below the stages give
// their own part of it (GraphFault, OrderFault); the stages report the whole
// Refusal to the conversion's refusal log.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "log/conversion_log.h"

// The first fault of a loaded graph that stage 1 could not have written.
struct GraphFault {
    enum class Kind : std::uint8_t {
        none,
        noRecords,         // not one whole record (records: whole ones, 0)
        nodeZeroLinked,    // record 0 links to `link`
        linkPastEnd,       // `record` links to `link`, not below `records`
        childNotAfter,     // `record` has `link` as its first child, which does not lie after it
        linkedTwice,       // `link` is named a second time, by `record`
        rootListLinked,    // `record` links back to record 1, the head of the root list
        memberBeforeHead,  // `link`, in the child list of `record`, lies before that list's head or before `record`
        unreached,         // `record` is not reached from the root list
        tooDeep,           // `record` lies more than 15 letters deep
    };
    Kind kind = Kind::none;
    std::uint32_t record = 0;
    std::uint32_t link = 0;
    std::uint32_t records = 0;  // the file's records
    bool found() const { return kind != Kind::none; }
};

// The first fault of an order file read for a graph.
struct OrderFault {
    enum class Kind : std::uint8_t {
        none,
        tooFewEntries,  // `entries` whole entries where the graph needs `needed`
        nodeOutside,    // `entry` names `node`, which is 0 or not below the graph's `needed` + 1 nodes
        nodeTwice,      // `entry` names `node` a second time
        keysDescend,    // `entry` (`node`) has a smaller key than the entry before it
    };
    Kind kind = Kind::none;
    std::uint64_t entry = 0;  // from 0
    std::uint32_t node = 0;
    std::uint64_t entries = 0;
    std::uint64_t needed = 0;  // the graph's nodes but node 0
    bool found() const { return kind != Kind::none; }
};

struct Refusal {
    enum class Reason : std::uint8_t {
        outOfMemory,     // "ZA MALO PAMIECI"
        pathTooLong,     // "ZA DLUGA SCIEZKA": `file` is `size` bytes, `limit` the most
        noWords,         // "BRAK SLOW": `file` (the graph; empty: kept in memory) holds no word
        badGraph,        // "ZLY PLIK DAWGA": `file`, graphFault
        badOrder,        // "ZLY PLIK SASIADOW": `file` read for `graph`, orderFault
        tooManyRecords,  // "ZA DUZO WEZLOW": `file` would need at least `size` records (0: more than `limit`), `limit` the most
    };
    explicit Refusal(Reason why, std::string refused = {}, std::string against = {})
        : reason(why), file(std::move(refused)), graph(std::move(against)) {}

    Reason reason;
    std::string file;
    std::string graph;
    GraphFault graphFault;
    OrderFault orderFault;
    std::uint64_t size = 0;
    std::uint64_t limit = 0;
};

// Hands refusal to the refusal log.
void logRefusal(const ConversionLog& log, const Refusal& refusal);

// "ZA MALO PAMIECI" in the message log and its refusal.
void logOutOfMemory(const ConversionLog& log);

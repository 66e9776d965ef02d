/*
 * Turns a Refusal and its context into one line of text for the user. refusalText chooses the
 * sentence by reason and, for a bad graph or order file, takes the words after the colon from
 * graphFaultText or orderFaultText, which give a clause without the file's name. Each line says
 * that nothing was written. The functions share no state and log nothing; the caller puts the line
 * where it belongs.
 */
#include "report/refusal_text.h"

#include <string>

namespace {

std::string record(std::uint64_t index) { return "record " + std::to_string(index); }

// A name too long to show whole keeps its ends.
std::string shortened(const std::string& path) {
    constexpr std::size_t shown = 24;
    // Up to 51 bytes stay whole, because a longer name comes out at exactly 24 + 3 + 24 = 51 and
    // cutting a shorter one would save nothing.
    if (path.size() <= 2 * shown + 3) return path;
    return path.substr(0, shown) + "..." + path.substr(path.size() - shown);
}

std::string graphFaultText(const GraphFault& fault) {
    using Kind = GraphFault::Kind;
    // Each case with a text returns at once; none breaks out to the general sentence after the
    // switch.
    switch (fault.kind) {
        case Kind::none: break;
        case Kind::noRecords: return "it is empty";
        case Kind::nodeZeroLinked: return "record 0 links to " + std::to_string(fault.link) + ", and stage 1 writes it without links";
        case Kind::linkPastEnd:
            return record(fault.record) + " links to " + std::to_string(fault.link) + ", past the file's " +
                   std::to_string(fault.records) + " records";
        case Kind::childNotAfter:
            // One kind covers two cases: record 7 linking to 7 is its own child, while record 7
            // linking to 3 has a child that comes before it.
            if (fault.link == fault.record) return record(fault.record) + " is its own child";
            return record(fault.record) + " has " + record(fault.link) + " as its first child, which comes before it";
        case Kind::linkedTwice: return record(fault.link) + " is linked to twice, the second time from " + record(fault.record);
        case Kind::rootListLinked: return record(fault.record) + " links back to record 1, the head of the root list";
        case Kind::memberBeforeHead:
            // The root list hangs from record 0, which is therefore called the root and not given
            // a number.
            return record(fault.link) + ", in the child list of " + (fault.record == 0 ? std::string("the root") : record(fault.record)) +
                   ", comes before the list's head or its parent";
        case Kind::unreached: return record(fault.record) + " is not reached from the root list";
        case Kind::tooDeep: return record(fault.record) + " lies on a path of more than 15 letters";
    }
    // Reached when no fault is named. loadStage1Graph refuses as soon as the link check or the
    // signatures fail, whatever findGraphFault then returns, so the text must still make sense
    // without a kind.
    return "it is not one stage 1 writes";
}

std::string orderFaultText(const OrderFault& fault) {
    using Kind = OrderFault::Kind;
    // Entries take four bytes each, so entry 3 is reported as byte 12, a place one can find in the
    // file.
    const std::string entry = "the entry at byte " + std::to_string(fault.entry * 4);
    switch (fault.kind) {
        case Kind::none: break;
        case Kind::tooFewEntries:
            return "it holds " + std::to_string(fault.entries) + (fault.entries == 1 ? " entry" : " entries") + " where the graph needs " +
                   std::to_string(fault.needed);
        case Kind::nodeOutside:
            // An entry can miss the graph at either end. Record 0 is left out of the order, so a
            // graph of 10 records needs 9 entries, and needed + 1 gives the record count back.
            if (fault.node == 0) return entry + " names record 0, which no order holds";
            return entry + " names record " + std::to_string(fault.node) + ", past the graph's " + std::to_string(fault.needed + 1) +
                   " records";
        case Kind::nodeTwice: return entry + " names record " + std::to_string(fault.node) + " a second time";
        case Kind::keysDescend: return entry + " (record " + std::to_string(fault.node) + ") breaks the order of the graph's keys";
    }
    return "it does not hold the graph's order";
}

}  // namespace

// The text starts with a space because refusalText appends it straight after "holds no word". For
// 15 without a given length it is " of at most 15 bytes".
std::string keptWordsOf(std::size_t maxLength, bool lengthGiven, bool skipUnplayable) {
    return " of at most " + std::to_string(maxLength) + (lengthGiven ? " letters" : " bytes") +
           (skipUnplayable ? " that the game can play" : "");
}

std::string groupedNumber(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes in where the digits still to come are a multiple of three. In 2000001 that
        // is before the second digit (6 left) and the fifth (3 left); the test for 0 keeps 100000
        // from starting with a comma.
        if (at != 0 && (digits.size() - at) % 3 == 0) grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

std::string refusalText(const Refusal& refusal, const RefusalContext& context) {
    // Both choices are strings that outlive the call's work, so the reference binds without a
    // copy.
    const std::string& file = refusal.file.empty() ? context.input : refusal.file;
    switch (refusal.reason) {
        case Refusal::Reason::outOfMemory:
            return "out of memory while working on " + context.input + "; nothing written (more free memory, or a shorter list, would help)";
        case Refusal::Reason::pathTooLong:
            return shortened(refusal.file) + " is a path of " + std::to_string(refusal.size) + " bytes, more than the " +
                   std::to_string(refusal.limit) + " the stages take; nothing written";
        case Refusal::Reason::noWords:
            // A kept-words text is given only for a conversion, so the line names the list the
            // user gave and says which of its words would have counted.
            if (!context.keptWords.empty())
                return context.input + " holds no word" + context.keptWords + ", and a dictionary needs at least one; nothing written";
            return file + " holds no word, and a dictionary needs at least one; nothing written";
        case Refusal::Reason::badGraph: {
            std::string text = file + " is not a graph file written by stage 1: " + graphFaultText(refusal.graphFault);
            // Here size is the bytes after the last whole record: a file of 25 bytes ends 5 bytes
            // into a record. With no whole record at all the next test replaces the text, since a
            // file of 7 bytes is too short, not empty.
            if (refusal.size != 0 && refusal.graphFault.kind != GraphFault::Kind::noRecords)
                text += " (the file ends " + std::to_string(refusal.size) + " bytes into a record)";
            if (refusal.size != 0 && refusal.graphFault.kind == GraphFault::Kind::noRecords)
                text = file + " is not a graph file written by stage 1: its " + std::to_string(refusal.size) +
                       " bytes are less than one record of 10";
            return text + "; nothing written";
        }
        case Refusal::Reason::badOrder:
            return file + " is not the order file stage 2 writes for " + refusal.graph + ": " + orderFaultText(refusal.orderFault) +
                   "; nothing written";
        // A size of 0 means that the needed number is not known, so the line gives only the limit;
        // otherwise the size is a lower bound, hence "at least".
        case Refusal::Reason::tooManyRecords: {
            std::string text = refusal.size == 0 ? file + " would need more than the " + groupedNumber(refusal.limit) +
                                                        " records a dictionary holds; nothing written"
                                                  : file + " would need at least " + groupedNumber(refusal.size) + " records, more than the " +
                                                        groupedNumber(refusal.limit) + " a dictionary holds; nothing written";
            if (context.minimalRecords)
                text += " (--minimal stores these words in " + groupedNumber(*context.minimalRecords) + " records)";
            return text;
        }
    }
    return "refused; nothing written";
}

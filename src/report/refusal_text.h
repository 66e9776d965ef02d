// A refusal of the stages in slo's words: one line naming the file, what is
// wrong with it and what became of the outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "log/refusal.h"

// What the command was at when the refusal came: the file it reads first,
// named where the refusal names none (a list or a graph kept in memory), and,
// for a conversion, which of the list's words stage 1 keeps (" of at most 15
// bytes"), and the records --minimal would take where the three stages
// take too many.
struct RefusalContext {
    std::string input;
    std::string keptWords;
    std::optional<std::uint64_t> minimalRecords;  // of the words refused for too many records, when they fit so
};

// RefusalContext::keptWords of a conversion with these filters (no
// maxLength: stage 1's 15 bytes).
std::string keptWordsOf(std::size_t maxLength, bool lengthGiven, bool skipUnplayable);

// The line without "slo: ".
std::string refusalText(const Refusal& refusal, const RefusalContext& context);

// 2000001 as "2,000,001".
std::string groupedNumber(std::uint64_t number);

// slo find: the words of a dictionary that fit a pattern or can be laid from
// a rack, as slo words writes them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "filter/list_encoding.h"
#include "log/conversion_log.h"

struct FindOptions {
    std::string dictionary;
    std::optional<std::string> pattern, rack;  // as given, in encoding
    ListEncoding encoding = ListEncoding::windows1250;
    std::size_t limit = 0;  // 0: all
};

constexpr int exitFindTrouble = 2;

// As grep: 0 when some word fits, 1 when none does, exitFindTrouble on trouble. With a
// rack the words come longest first, else in the order of the file.
int findWords(const FindOptions& options, const ConversionLog& log);

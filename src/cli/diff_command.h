// slo diff: the words only in one of two dictionaries, as the game sees
// them, written as slo words writes them.
#pragma once

#include <string>

#include "filter/list_encoding.h"
#include "log/conversion_log.h"

constexpr int exitDiffTrouble = 2;

// As diff: 0 when both hold the same words, 1 when they differ,
// exitDiffTrouble on trouble. First the two counts, then the words only in the old one (after
// "< ") and those only in the new one (after "> "), each in letter-code order.
int compareDictionaries(const std::string& oldDictionary, const std::string& newDictionary, ListEncoding encoding,
                        const ConversionLog& log);

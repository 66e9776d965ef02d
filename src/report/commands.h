// The commands of slo beyond the three stages, each over the core modules;
// their reports go to standard output (as UTF-8), failures to standard error.
// Each returns the exit status: 0 done, 1 failed. The page runs convert and
// info through them too, so that it says what slo says.
#pragma once

#include <string>

#include "filter/list_encoding.h"
#include "filter/word_filter.h"
#include "stages/list_conversion.h"

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
// slo check, as cmp and diff: 0 the same, 1 different, 2 it could not compare.
constexpr int exitCheckTrouble = 2;

// slo convert: the list through convertWordList, its reports said as slo
// says them, the counts and what stopped it in result when given.
int convertAndReport(const ConvertOptions& options, const ConversionLog& log, ConvertResult* result = nullptr);

// The words of a dictionary, one a line, in file order.
int listWords(const std::string& dictionary, ListEncoding encoding, const ConversionLog& log);

// 0 when the dictionary holds exactly the list's words as the game sees them,
// the list cut first as convert would cut it with the same filter; 1 when
// they differ; exitCheckTrouble when either cannot be read.
int checkWords(const std::string& words, const std::string& dictionary, ListEncoding encoding, const WordFilter& filter,
               const ConversionLog& log, bool skipUnconvertible = false);

// Counts and shape of a dictionary; 1 when it is not well formed.
int describeDictionaryFile(const std::string& dictionary, const ConversionLog& log);

// The commands of slo beyond the three stages, each over the core modules;
// their reports go to standard output (as UTF-8), failures to standard error.
// Each returns the exit status: 0 done, 1 failed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "filter/list_encoding.h"
#include "filter/word_filter.h"
#include "stages/stages.h"

constexpr int exitFailed = 1;
constexpr int exitUsage = 2;
// slo check, as cmp and diff: 0 the same, 1 different, 2 it could not compare.
constexpr int exitCheckTrouble = 2;

struct ConvertOptions {
    std::string words, dictionary, graph, order;
    ListEncoding encoding = ListEncoding::windows1250;
    std::optional<std::size_t> maxLength;  // --max-length, 1 to 15
    bool skipUnplayable = false;
    bool skipUnconvertible = false;  // with utf8: leave out the lines holding a character without a Windows-1250 form
    bool minimal = false;
    // With minimal: the records of a layout that fits go here, and nothing is
    // written or reported.
    std::size_t* measuredMinimal = nullptr;
};

// What a conversion counted: the filters' counts (all zero when the list
// could not be read) and the stages' own.
struct ConvertReport {
    FilterReport filter;
    ConversionCounts stages;
};

// The list, filtered and converted when asked, through stage 1 and then
// stages 2 and 3 or the minimal layout. The counts go to report when given.
int convertWordList(const ConvertOptions& options, const ConversionLog& log, ConvertReport* report = nullptr);

// The records --minimal would lay the words of the list out in, or of the
// graph file at paths.graph, when that fits a dictionary; nothing written or
// reported, the logs left to the caller to quiet.
std::optional<std::size_t> minimalRecordsOf(ConvertOptions options, const ConversionLog& log);
std::optional<std::size_t> minimalRecordsOfGraphFile(const ConversionPaths& paths, const ConversionLog& log);

// The words of a dictionary, one a line, in file order.
int listWords(const std::string& dictionary, ListEncoding encoding, const ConversionLog& log);

// 0 when the dictionary holds exactly the list's words as the game sees them,
// the list cut first as convert would cut it with the same filter; 1 when
// they differ; exitCheckTrouble when either cannot be read.
int checkWords(const std::string& words, const std::string& dictionary, ListEncoding encoding, const WordFilter& filter,
               const ConversionLog& log, bool skipUnconvertible = false);

// Counts and shape of a dictionary; 1 when it is not well formed.
int describeDictionaryFile(const std::string& dictionary, const ConversionLog& log);

// slo convert's step, shared by every front end that converts a list in one
// go: the list read (and rewritten when asked), stage 1, then stages 2 and 3
// or the minimal layout, the graph and the order kept in memory and written
// only where named. The stages log as they run; what the step itself finds
// it returns, for the front end to say in its own words.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filter/list_encoding.h"
#include "filter/word_filter.h"
#include "log/refusal.h"
#include "minimize/minimal_layout.h"
#include "stages/stages.h"

struct ConvertOptions {
    std::string words, dictionary, graph, order;
    ListEncoding encoding = ListEncoding::windows1250;
    std::optional<std::size_t> maxLength;  // 1 to 15
    bool skipUnplayable = false;
    bool skipUnconvertible = false;  // with utf8: leave out the lines holding a character without a Windows-1250 form
    bool minimal = false;
};

// What a conversion counted: the filters' counts (all zero when the list
// could not be read) and the stages' own.
struct ConvertReport {
    FilterReport filter;
    ConversionCounts stages;
};

struct ConvertResult {
    bool done = false;                  // the dictionary written, and the graph and the order where named
    std::vector<std::string> written;   // the files put in place, the dictionary first
    ConvertReport report;
    // The list as it was read: the lines left out (or refusing it) for a
    // character without a Windows-1250 form, why it could not be read
    // ("FILE: ..."; empty when the error log or stage 1 has said it), and,
    // for one read as Windows-1250, whether it looks like UTF-8.
    UnconvertibleLines unconvertible;
    std::string listProblem;
    bool listLooksLikeUtf8 = false;
    // Whether the list's counts are in report: it was rewritten, or stage 1
    // split it.
    bool listCounted = false;
    // With minimal, once stage 1 has built the trie: the layout and its seconds.
    std::optional<MinimalLayoutResult> minimal;
    MinimalLayoutReport minimalReport;
    long minimalSeconds = 0;
    // The first refusal of a stage, as the log's refusal sink also gets it
    // (the minimal layout's own outcome is in minimal).
    std::optional<Refusal> refusal;
};

// Where the result so far is handed to the front end while the conversion
// runs, for reports that must come before the stages' lines that follow.
struct ConvertProgress {
    // The list's counts, before stage 1's log.
    std::function<void(const ConvertResult&)> listCounted;
    // The minimal layout's dictionary written, before the graph is put in place.
    std::function<void(const ConvertResult&)> minimalWritten;
};

ConvertResult convertWordList(const ConvertOptions& options, const ConversionLog& log, const ConvertProgress& progress = {});

// The records the minimal layout takes for the words of the list, or of the
// graph file at paths.graph, when that fits a dictionary; nothing written,
// the logs left to the caller to quiet.
std::optional<std::size_t> minimalRecordsOf(const ConvertOptions& options, const ConversionLog& log);
std::optional<std::size_t> minimalRecordsOfGraphFile(const ConversionPaths& paths, const ConversionLog& log);

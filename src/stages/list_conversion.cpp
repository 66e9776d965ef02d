#include "stages/list_conversion.h"

#include <utility>

#include "filter/list_file.h"
#include "filter/word_list.h"
#include "graph/trie_builder.h"
#include "graph/word_list_splitter.h"
#include "log/wall_clock.h"
#include "platform/files.h"
#include "stages/dictionary_file.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/internal/kept_run.h"
#include "stages/internal/stage_file.h"

namespace {

// With measureOnly, the minimal layout is laid out and nothing is written
// or handed on before the end.
ConvertResult convert(const ConvertOptions& options, const ConversionLog& log, const ConvertProgress& progress, bool measureOnly) {
    ConvertResult result;
    if (!filesAreDistinct({options.words.c_str()}, {options.graph.c_str(), options.order.c_str(), options.dictionary.c_str()}, log))
        return result;
    // The outputs are refused before the list is read.
    std::vector<std::string> outputs{options.dictionary};
    for (const std::string* kept : {&options.graph, &options.order})
        if (!kept->empty()) outputs.push_back(*kept);
    if (!outputsCanBeWritten(outputs, log)) return result;
    // A list cut for stage 1 is read whole and rewritten for it. One that is
    // not goes to stage 1 in pieces, as it stands or converted on the way,
    // and is counted for the report as stage 1 splits it, not in a pass of
    // its own; the report still comes first. When it cannot be read, stage 1
    // says so in its own words.
    const bool readable = isReadableRegularFile(options.words.c_str());
    const bool inPieces = readable && !options.maxLength && !options.skipUnplayable;
    const bool rewritten = !inPieces && (options.encoding != ListEncoding::windows1250 || options.maxLength || options.skipUnplayable);
    std::string list, prepared;
    FilterReport& report = result.report.filter;
    const auto counted = [&](auto listLooksLikeUtf8) {
        result.listCounted = true;
        result.listLooksLikeUtf8 = options.encoding == ListEncoding::windows1250 && report.unplayable != 0 && listLooksLikeUtf8();
        if (progress.listCounted && !measureOnly) progress.listCounted(result);
    };
    if (rewritten) {
        if (!loadWordList(options.words.c_str(), options.encoding, list, result.listProblem, log, &result.unconvertible,
                          options.skipUnconvertible))
            return result;
        // Without --max-length, words of more than 15 bytes go on to stage 1,
        // which skips and counts them in its log, whatever the list's encoding.
        prepared = filterWordList(list, WordFilter{options.maxLength.value_or(noLengthCut), options.skipUnplayable}, report);
        counted([&] { return looksLikeUtf8(list); });
        std::string().swap(list);  // assigning {} would keep the capacity
    }
    ListFilePieces pieces(log);
    if (inPieces && !pieces.open(options.words.c_str(), options.encoding, options.skipUnconvertible)) return result;
    ListReport listReport{unplayableExampleCount, [&](const WordListSplitter* split) {
                              if (split) {
                                  report.read = report.kept = split->lines();
                                  report.unplayable = split->unplayable();
                                  report.unplayableExamples = split->unplayableExamples();
                                  result.unconvertible = pieces.unconvertible();
                                  counted([&] { return pieces.looksLikeUtf8(); });
                                  return;
                              }
                              // A split that stopped short counted only part of the list: the
                              // list is read whole for the report, when memory allows.
                              std::string whole, problem;
                              if (!loadWordList(options.words.c_str(), options.encoding, whole, problem, log, &result.unconvertible,
                                                options.skipUnconvertible))
                                  return;
                              filterWordList(whole, WordFilter{noLengthCut, false}, report, false);
                              counted([&] { return looksLikeUtf8(whole); });
                          }};

    // Stage 1 takes the list rewritten for it from memory (it has no file,
    // and so no name), or in pieces. The graph and the order stay in memory
    // too, written only where named and put in place only once the
    // dictionary is.
    const ConversionPaths paths{rewritten ? std::string() : options.words, options.graph, options.order, options.dictionary};
    HeldStageFiles middleFiles;
    const KeptRun run{rewritten ? &prepared : nullptr, inPieces ? &pieces : nullptr, inPieces ? &listReport : nullptr,
                      &result.report.stages, &middleFiles};
    // Stage 1 stops without a word on a list its pieces refuse.
    const auto refusedInPieces = [&] {
        if (pieces.refused()) {
            result.listProblem = pieces.problem();
            result.unconvertible = pieces.unconvertible();
        }
        return result;
    };
    if (options.minimal) {
        NodeStore store;
        if (runStage1Kept(paths, store, log, run) != 0) return refusedInPieces();
        long start = wallClockSeconds(log);
        std::vector<CompactNode> records;
        // Stage 1 has just built the trie in this run.
        result.minimal = buildMinimalLayout(store, records, result.minimalReport, compactGraphCapacity, TrieSource::built);
        if (measureOnly || result.minimal != MinimalLayoutResult::done) return result;
        if (!writeDictionaryRecords(options.dictionary.c_str(), records.data(), records.size(), log)) return result;
        result.minimalSeconds = wallClockSeconds(log) - start;
        if (progress.minimalWritten) progress.minimalWritten(result);
    } else if (runConversion(paths, log, run) != 0) {
        return refusedInPieces();
    }
    if (middleFiles.putInPlace(log) != 0) return result;
    result.done = true;
    result.written = std::move(outputs);
    return result;
}

}  // namespace

ConvertResult convertWordList(const ConvertOptions& options, const ConversionLog& log, const ConvertProgress& progress) {
    std::optional<Refusal> refusal;
    ConversionLog noting = log;
    noting.refusals = [&](const Refusal& met) {
        if (!refusal) refusal = met;
        if (log.refusals) log.refusals(met);
    };
    ConvertResult result = convert(options, noting, progress, false);
    result.refusal = std::move(refusal);
    return result;
}

std::optional<std::size_t> minimalRecordsOf(const ConvertOptions& options, const ConversionLog& log) {
    ConvertOptions measured = options;
    measured.graph.clear();
    measured.order.clear();
    measured.minimal = true;
    ConvertResult result = convert(measured, log, {}, true);
    if (result.minimal != MinimalLayoutResult::done) return std::nullopt;
    return result.minimalReport.records;
}

std::optional<std::size_t> minimalRecordsOfGraphFile(const ConversionPaths& paths, const ConversionLog& log) {
    NodeStore store;
    if (readGraphFile(paths.graph.c_str(), store, log) != 0) return std::nullopt;
    std::vector<CompactNode> records;
    MinimalLayoutReport report;
    if (buildMinimalLayout(store, records, report) != MinimalLayoutResult::done) return std::nullopt;
    return report.records;
}

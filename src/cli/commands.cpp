/*
 * Carries out the commands that convert, list, check and describe dictionaries, with reports going
 * through say and failures through complain. A conversion reads the list into memory, filters it
 * if asked and hands it to stage 1, whose trie goes on to the later stages or to writeMinimal. The
 * measuring functions run the same layout but keep only its record count. Listing and checking go
 * the other way, from dictionary records back to words. Order matters in a conversion: paths are
 * checked first, and the graph and order files are put in place last.
 */
#include "cli/commands.h"

#include <cstdio>

#include "check/dictionary_info.h"
#include "check/dictionary_reader.h"
#include "check/list_check.h"
#include "cli/command_output.h"
#include "cli/dictionary_loading.h"
#include "filter/list_file.h"
#include "filter/word_filter.h"
#include "filter/word_list.h"
#include "graph/trie_builder.h"
#include "graph/word_list_splitter.h"
#include "graph/word_table.h"
#include "log/wall_clock.h"
#include "minimize/minimal_layout.h"
#include "platform/files.h"
#include "stages/dictionary_file.h"
#include "stages/distinct_files.h"
#include "stages/graph_file.h"
#include "stages/stage_file.h"
#include "stages/stages.h"
#include "text/windows1250.h"

namespace {

// Words from a list or a dictionary, for the terminal.
std::string shownWord(const std::string& windows1250Bytes) { return windows1250ToUtf8(windows1250Bytes); }
// Takes two steps, letter codes to Windows-1250 bytes and those to UTF-8, so it must not be given
// a word of a list, whose bytes are not letter codes.
std::string shownGameWord(const std::string& codes) { return shownWord(wordOfGameWord(codes)); }

// The caller passes the conversion that suits its words: shownListWord for the bytes of a list,
// shownGameWord for letter codes. An empty vector gives an empty text.
std::string joined(const std::vector<std::string>& words, std::string (*show)(const std::string&)) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ", ";
        text += show(word);
    }
    return text;
}

// The way past a list refused for its unconvertible lines.
std::string unconvertibleHint(const UnconvertibleLines& lines) {
    // Empty when no line was unconvertible, so callers can append the hint to any problem without
    // asking why the load failed.
    if (lines.count == 0) return {};
    // A count of 1 gives "the word holding it", a count of 3 "the 3 words holding them".
    return " (--skip-unconvertible leaves out " +
           (lines.count == 1 ? std::string("the word holding it") : "the " + std::to_string(lines.count) + " words holding them") + ")";
}

// Prints nothing for a list with no cut or skip asked for, no unplayable words and no
// unconvertible ones. The counts in report must be filled before the call, since the lines are
// made from them.
void reportFilter(const ConvertOptions& options, const FilterReport& report, const UnconvertibleLines& unconvertible) {
    if (unconvertible.count != 0) {
        std::string examples;
        for (const std::string& word : unconvertible.words) examples += (examples.empty() ? "" : ", ") + shownUtf8Word(word);
        say(counted(unconvertible.count, "word holds", "words hold") + " a character without a Windows-1250 form, left out; for example: " +
            examples);
    }
    // The kept figure here allows for length alone: 100 words read and 30 too long give 70, even
    // if some of those are then left out as unplayable. The last line gives the final count.
    if (options.maxLength)
        say("Words of at most " + std::to_string(*options.maxLength) + (*options.maxLength == 1 ? " letter: " : " letters: ") +
            std::to_string(report.read - report.tooLong) + " kept, " + counted(report.tooLong, "longer one", "longer ones") + " dropped.");
    if (report.unplayable != 0)
        say(counted(report.unplayable, "word holds", "words hold") +
            " a letter without a letter code (stored as code 0, which the game cannot play)" +
            (options.skipUnplayable ? ", left out" : "") + "; for example: " + joined(report.unplayableExamples, shownListWord));
    // Unconvertible words are not in the filter's read count, so they are added back to the total:
    // 97 read and 3 left out make a list of 100.
    if (options.maxLength || options.skipUnplayable || unconvertible.count != 0)
        say("The list for stage 1 holds " + std::to_string(report.kept) + " of " +
            counted(report.read + unconvertible.count, "word.", "words."));
}

// measured, when given, gets the records of a layout that fits, and nothing
// is written or said.
int writeMinimal(const NodeStore& store, const std::string& dictionary, const ConversionLog& log, std::size_t* measured = nullptr) {
    // The seconds printed at the end run from here, so they cover the layout and the writing of
    // the file, but not stage 1.
    long start = wallClockSeconds(log);
    std::vector<CompactNode> records;
    MinimalLayoutReport report;
    // Stage 1 has just built the trie in this run.
    MinimalLayoutResult result = buildMinimalLayout(store, records, report, compactGraphCapacity, TrieSource::built);
    // Measuring returns before the switch, so a layout that does not fit is told by the status
    // alone, and *measured stays as it was.
    if (measured) {
        if (result == MinimalLayoutResult::done) *measured = report.records;
        return result == MinimalLayoutResult::done ? 0 : exitFailed;
    }
    switch (result) {
        case MinimalLayoutResult::done: break;
        case MinimalLayoutResult::noWords: complain("the list holds no words; no dictionary written"); return exitFailed;
        case MinimalLayoutResult::notATrie: complain("the graph is not one stage 1 writes; no dictionary written"); return exitFailed;
        case MinimalLayoutResult::outOfMemory: complain("out of memory; no dictionary written"); return exitFailed;
        case MinimalLayoutResult::tooLarge:
            // When recordsExact is false the count is only a lower bound, hence "at least".
            complain("the minimal layout needs " + std::string(report.recordsExact ? "" : "at least ") +
                     std::to_string(report.records) + " records, more than the " +
                     std::to_string(compactGraphCapacity) + " positions a dictionary allows; no dictionary written");
            return exitFailed;
    }
    // Of the cases above only done gets this far; the others return before the file at dictionary
    // is touched.
    if (!writeDictionaryRecords(dictionary.c_str(), records.data(), records.size(), log)) return exitFailed;
    say("*** Minimal layout: " + std::to_string(report.records) + " records (" + std::to_string(report.distinctLists) +
        " distinct lists, " + std::to_string(report.wholeListRecords) + " records when each is stored whole, " +
        std::to_string(report.sharedTails) + " lists stored as shared tails) in " + std::to_string(wallClockSeconds(log) - start) +
        " seconds");
    return 0;
}

}  // namespace

int convertWordList(const ConvertOptions& options, const ConversionLog& log, ConvertReport* convertReport) {
    // The list is compared with the three outputs before anything is read, because an output under
    // the list's own name would replace the input.
    if (!filesAreDistinct({options.words.c_str()}, {options.graph.c_str(), options.order.c_str(), options.dictionary.c_str()}, log))
        return exitFailed;
    // The outputs are refused before the list is read.
    std::vector<std::string> outputs{options.dictionary};
    // An empty name means that file is not wanted, so only the named ones are tried along with the
    // dictionary.
    for (const std::string* kept : {&options.graph, &options.order})
        if (!kept->empty()) outputs.push_back(*kept);
    if (!outputsCanBeWritten(outputs, log)) return exitFailed;
    // False for a Windows-1250 list with neither a length cut nor skipUnplayable, which then goes
    // to stage 1 as it stands. The minimal option plays no part, as it changes only what follows
    // stage 1.
    bool rewritten = options.encoding != ListEncoding::windows1250 || options.maxLength || options.skipUnplayable;
    std::string list, prepared;
    FilterReport report;
    UnconvertibleLines unconvertible;
    // Used for rewritten and unchanged lists alike. It must run after report is filled and while
    // list still holds the text, which the UTF-8 hint looks at.
    const auto tellReport = [&] {
        reportFilter(options, report, unconvertible);
        if (convertReport) convertReport->filter = report;
        if (options.encoding == ListEncoding::windows1250 && report.unplayable != 0 && looksLikeUtf8(list)) say(utf8ListHint);
    };
    // A list read as it stands is only looked at for the report: when it
    // cannot be read, stage 1 says so in its own words.
    bool readable = isReadableRegularFile(options.words.c_str());
    // When a rewrite is asked for, the list is loaded even if it did not pass as readable, so that
    // the failure is met here and not in stage 1.
    if (rewritten || readable) {
        std::string problem;
        if (!loadWordList(options.words.c_str(), options.encoding, list, problem, log, &unconvertible, options.skipUnconvertible)) {
            if (!problem.empty()) complain(problem + "; nothing written" + unconvertibleHint(unconvertible));
            return exitFailed;
        }
    }
    if (rewritten) {
        // Without --max-length, words of more than 15 bytes go on to stage 1,
        // which skips and counts them in its log, whatever the list's encoding.
        prepared = filterWordList(list, WordFilter{options.maxLength.value_or(noLengthCut), options.skipUnplayable}, report);
        if (!options.measuredMinimal) tellReport();
    }
    // A list that goes to stage 1 as it stands is counted for the report as
    // stage 1 splits it, not in a pass of its own; the report still comes
    // first. A split that stopped short leaves the count to that pass.
    ListReport listReport{unplayableExampleCount, [&](const WordListSplitter* split) {
                              if (split) {
                                  // Nothing is left out of a list passed on as it stands, so the
                                  // words read and the words kept are the same number.
                                  report.read = report.kept = split->lines();
                                  report.unplayable = split->unplayable();
                                  report.unplayableExamples = split->unplayableExamples();
                              } else {
                                  // Run only for its counts: no length cut, nothing skipped, and
                                  // the returned text is ignored.
                                  filterWordList(list, WordFilter{noLengthCut, false}, report, false);
                              }
                              if (!options.measuredMinimal) tellReport();
                          }};

    // Stage 1 takes the list from memory: the list as read, or the one
    // rewritten for it, which has no file and so no name. The graph and the
    // order stay in memory too, written only where named and put in place
    // only once the dictionary is.
    std::string* words = nullptr;
    // Stays null for a rewritten list, whose counts are already taken, and for an unreadable one,
    // which has none.
    const ListReport* reporting = nullptr;
    if (rewritten) {
        // Nothing reads the original text after this point: reporting stays null on this branch,
        // so tellReport is not called again. Freeing it spares holding the list twice while stage
        // 1 runs.
        std::string().swap(list);  // assigning {} would keep the capacity
        words = &prepared;
    } else if (readable) {
        words = &list;
        reporting = &listReport;
    }
    const ConversionPaths paths{rewritten ? std::string() : options.words, options.graph, options.order, options.dictionary};
    ConversionCounts* counts = convertReport ? &convertReport->stages : nullptr;
    HeldStageFiles middleFiles;
    const KeptRun run{words, reporting, counts, &middleFiles};
    int result = 0;
    if (options.minimal) {
        NodeStore store;
        // Stage 1 leaves its trie in store for writeMinimal, so the layout is tried only when
        // stage 1 returned 0. Any other status of the stage becomes exitFailed.
        result = runStage1Kept(paths, store, log, run) != 0 ? exitFailed : writeMinimal(store, options.dictionary, log, options.measuredMinimal);
    } else {
        result = runConversion(paths, log, run) == 0 ? 0 : exitFailed;
    }
    // Reached only after success, so a failed run puts no new graph or order in place. If this
    // step itself fails, the command reports failure although the dictionary step has succeeded.
    if (result == 0 && middleFiles.putInPlace(log) != 0) result = exitFailed;
    return result;
}

// Works on its own copy of the options, so the changes below do not reach the caller. The
// dictionary path must still pass the checks at the start of convertWordList, though no dictionary
// is written.
std::optional<std::size_t> minimalRecordsOf(ConvertOptions options, const ConversionLog& log) {
    std::size_t records = 0;
    options.graph.clear();
    options.order.clear();
    options.minimal = true;
    options.measuredMinimal = &records;
    if (convertWordList(options, log) != 0) return std::nullopt;
    return records;
}

std::optional<std::size_t> minimalRecordsOfGraphFile(const ConversionPaths& paths, const ConversionLog& log) {
    NodeStore store;
    if (readGraphFile(paths.graph.c_str(), store, log) != 0) return std::nullopt;
    std::vector<CompactNode> records;
    MinimalLayoutReport report;
    // Unlike writeMinimal, this leaves the trie source at its default, as the graph comes from a
    // file and was not built in this run. Any result but done, a layout too large included, gives
    // no value.
    if (buildMinimalLayout(store, records, report) != MinimalLayoutResult::done) return std::nullopt;
    return report.records;
}

int listWords(const std::string& dictionary, ListEncoding encoding, const ConversionLog& log) {
    std::vector<DictionaryRecord> records;
    DictionaryInfo info;
    if (!loadDictionary(dictionary, records, info, log)) return exitFailed;
    WordPrinter printer(encoding);
    std::string problem;
    if (!forEachDictionaryWord(records, [&](std::string_view codes) { printer.print(codes); }, problem, wordLimit, visitLimit)) {
        // Words are handed over as the walk meets them, so some may be waiting in the printer's
        // block. They must go out first, or the message would come ahead of them.
        printer.flush();
        complain(dictionary + ": " + problem);
        return exitFailed;
    }
    printer.flush();
    return 0;
}

int checkWords(const std::string& words, const std::string& dictionary, ListEncoding encoding, const WordFilter& filter,
               const ConversionLog& log, bool skipUnconvertible) {
    std::string list;
    std::string problem;
    UnconvertibleLines unconvertible;
    if (!loadWordList(words.c_str(), encoding, list, problem, log, &unconvertible, skipUnconvertible)) {
        if (!problem.empty()) complain(problem + unconvertibleHint(unconvertible));
        // Trouble has a status of its own, 2, so that a list that could not be read is not taken
        // for a difference, which is 1.
        return exitCheckTrouble;
    }
    // Looked at now because list is filtered below and then freed, while the hint is due only
    // after the comparison.
    const bool listLooksLikeUtf8 = encoding == ListEncoding::windows1250 && looksLikeUtf8(list);
    // A cut at longestWord or above is no reason to filter, so the extra pass over the list is
    // spared.
    if (filter.maxLength < longestWord || filter.skipUnplayable) {
        FilterReport report;
        list = filterWordList(list, filter, report);
    }
    WordListLines lines = splitWordList(list);
    std::vector<std::string> expected = gameWordsOfList(lines.words);
    // The lines and the text are released before the dictionary is loaded, to keep them from being
    // in memory together. The lines go first, so that none outlives the text it was split from.
    lines = {};
    std::string().swap(list);

    std::vector<DictionaryRecord> records;
    DictionaryInfo info;
    if (!loadDictionary(dictionary, records, info, log)) return exitCheckTrouble;
    std::vector<std::string> held;
    if (!listDictionaryWords(records, held, problem, wordLimit)) {
        complain(dictionary + ": " + problem);
        return exitCheckTrouble;
    }
    WordComparison comparison = compareGameWords(expected, std::move(held));
    // The hint is given only when the words differ, since a list that matches was evidently read
    // in the right encoding.
    if (!comparison.same() && listLooksLikeUtf8) say(utf8ListHint);
    if (comparison.same()) {
        say("The dictionary holds exactly the " + counted(comparison.listWords, "word", "words") + " of the list, as the game sees them.");
        return 0;
    }
    say("The dictionary differs from the list: " + counted(comparison.listWords, "word", "words") + " in the list, " +
        std::to_string(comparison.dictionaryWords) + " in the dictionary (as the game sees them).");
    if (comparison.missing != 0)
        say("Missing from the dictionary: " + std::to_string(comparison.missing) + ", e.g. " +
            joined(comparison.missingExamples, shownGameWord));
    if (comparison.extra != 0)
        say("Not in the list: " + std::to_string(comparison.extra) + ", e.g. " + joined(comparison.extraExamples, shownGameWord));
    return exitFailed;
}

int describeDictionaryFile(const std::string& dictionary, const ConversionLog& log) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    // The records are read here without loadDictionary, and what describeDictionary finds wrong
    // with them becomes part of the report.
    if (!readDictionaryFile(dictionary.c_str(), records, trailing, log)) return exitFailed;
    DictionaryInfo info = describeDictionary(records, trailing);
    say("records: " + std::to_string(info.records) + (trailing ? " and " + std::to_string(trailing) + " bytes" : ""));
    if (info.walkable) {
        // Within this block the name hides the counted that picks between singular and plural;
        // this one takes a number alone and caps it at wordCountLimit.
        auto counted = [](std::uint64_t count) {
            return count >= wordCountLimit ? "more than " + std::to_string(wordCountLimit) : std::to_string(count);
        };
        say("words: " + (info.wordsCounted ? counted(info.words) : "not counted, too many paths look alike"));
        // Paths are shown only when they add something: 100 words on 102 paths print both lines,
        // 100 on 100 only the first.
        if (!info.wordsCounted || info.paths != info.words)
            say("paths: " + counted(info.paths) +
                " (the file holds some words more than once, spelt with different letters without a letter code, "
                "all code 0 to the game)");
        std::string root;
        for (char code : info.rootLetters) {
            if (!root.empty()) root += ' ';
            // Each root letter is shown as a word of one letter code, which gives it the same
            // conversion as whole words.
            root += shownGameWord(std::string(1, code));
        }
        say("root letters: " + root);
        say("longest word: " + std::to_string(info.longestWord) + " letters (" + shownGameWord(info.longestExample) + ")");
    } else {
        say("words: unknown, the runs cannot be walked");
    }
    if (info.tailPositions != 0)
        say("shared tails: " + std::to_string(info.tailPositions) + " child positions name a record inside a longer run");
    if (info.problems.empty()) {
        say("well formed: yes");
        return 0;
    }
    say("well formed: no");
    // With 12 problems the first 10 are listed and "... and more" follows; with exactly 10 they
    // are all listed and nothing follows.
    constexpr std::size_t shown = 10;
    for (std::size_t at = 0; at < info.problems.size() && at < shown; ++at) say("  " + info.problems[at]);
    if (info.problems.size() > shown) say("  ... and more");
    // The first problem is repeated on standard error, so the reason is still seen when the report
    // goes to a file.
    complain(dictionary + " is not a well-formed dictionary: " + info.problems.front());
    return exitFailed;
}

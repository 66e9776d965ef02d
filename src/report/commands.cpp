/*
 * Carries out the commands that convert a list, print a dictionary's words, compare a dictionary
 * with a list and describe a dictionary file. Each one loads its input, stops with a status when
 * that fails, and otherwise prints its findings with say and its failures with complain. Words
 * stay as Windows-1250 bytes or letter codes while they are worked on and become UTF-8 only for
 * display. The returned int is the command's status, 0 for success.
 */
#include "report/commands.h"

#include <cstdio>
#include <utility>

#include "check/dictionary_info.h"
#include "check/dictionary_reader.h"
#include "check/list_check.h"
#include "filter/list_file.h"
#include "filter/word_filter.h"
#include "filter/word_list.h"
#include "report/command_output.h"
#include "report/dictionary_loading.h"
#include "stages/dictionary_file.h"
#include "text/windows1250.h"

namespace {

// Words from a list or a dictionary, for the terminal.
std::string shownWord(const std::string& windows1250Bytes) { return windows1250ToUtf8(windows1250Bytes); }
// Two steps: letter codes to Windows-1250 bytes, then to UTF-8.
std::string shownGameWord(const std::string& codes) { return shownWord(wordOfGameWord(codes)); }

// show must fit what words holds: shownListWord for list bytes, shownGameWord for letter codes.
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
    // Empty when no line was unconvertible, so callers can append the result without a test of
    // their own.
    if (lines.count == 0) return {};
    return " (--skip-unconvertible leaves out " +
           (lines.count == 1 ? std::string("the word holding it") : "the " + std::to_string(lines.count) + " words holding them") + ")";
}

void reportFilter(const ConvertOptions& options, const FilterReport& report, const UnconvertibleLines& unconvertible) {
    if (unconvertible.count != 0) {
        std::string examples;
        // These words have no Windows-1250 form, so they are still UTF-8 and need shownUtf8Word,
        // unlike the unplayable examples below.
        for (const std::string& word : unconvertible.words) examples += (examples.empty() ? "" : ", ") + shownUtf8Word(word);
        say(counted(unconvertible.count, "word holds", "words hold") + " a character without a Windows-1250 form, left out; for example: " +
            examples);
    }
    // With 100 words read and 30 too long, this reports 70 kept and 30 dropped.
    if (options.maxLength)
        say("Words of at most " + std::to_string(*options.maxLength) + (*options.maxLength == 1 ? " letter: " : " letters: ") +
            std::to_string(report.read - report.tooLong) + " kept, " + counted(report.tooLong, "longer one", "longer ones") + " dropped.");
    // Said even when such words stay in the list; only the "left out" part depends on the option.
    if (report.unplayable != 0)
        say(counted(report.unplayable, "word holds", "words hold") +
            " a letter without a letter code (stored as code 0, which the game cannot play)" +
            (options.skipUnplayable ? ", left out" : "") + "; for example: " + joined(report.unplayableExamples, shownListWord));
    // The filter's count does not include the unconvertible words, so they are added back: 100
    // read and 2 unconvertible give "of 102 words". Without any of these options or losses the
    // line is left out.
    if (options.maxLength || options.skipUnplayable || unconvertible.count != 0)
        say("The list for stage 1 holds " + std::to_string(report.kept) + " of " +
            counted(report.read + unconvertible.count, "word.", "words."));
}

// The minimal layout's report, or why it wrote no dictionary.
void reportMinimal(const ConvertResult& result) {
    const MinimalLayoutReport& report = result.minimalReport;
    // result.minimal must hold a value here; convertAndReport tests it before its own call.
    switch (*result.minimal) {
        case MinimalLayoutResult::done:
            say("*** Minimal layout: " + std::to_string(report.records) + " records (" + std::to_string(report.distinctLists) +
                " distinct lists, " + std::to_string(report.wholeListRecords) + " records when each is stored whole, " +
                std::to_string(report.sharedTails) + " lists stored as shared tails) in " + std::to_string(result.minimalSeconds) +
                " seconds");
            break;
        case MinimalLayoutResult::noWords: complain("the list holds no words; no dictionary written"); break;
        case MinimalLayoutResult::notATrie: complain("the graph is not one stage 1 writes; no dictionary written"); break;
        case MinimalLayoutResult::outOfMemory: complain("out of memory; no dictionary written"); break;
        // When recordsExact is false the count is only a lower bound, hence "at least".
        case MinimalLayoutResult::tooLarge:
            complain("the minimal layout needs " + std::string(report.recordsExact ? "" : "at least ") +
                     std::to_string(report.records) + " records, more than the " +
                     std::to_string(compactGraphCapacity) + " positions a dictionary allows; no dictionary written");
            break;
    }
}

}  // namespace

int convertAndReport(const ConvertOptions& options, const ConversionLog& log, ConvertResult* kept) {
    // These callbacks let convertWordList report in the middle of its work, so the filter's
    // figures need not wait for the finished result.
    const ConvertProgress progress{[&](const ConvertResult& result) {
                                       reportFilter(options, result.report.filter, result.unconvertible);
                                       if (result.listLooksLikeUtf8) say(utf8ListHint);
                                   },
                                   reportMinimal};
    ConvertResult result = convertWordList(options, log, progress);
    if (!result.listProblem.empty()) complain(result.listProblem + "; nothing written" + unconvertibleHint(result.unconvertible));
    // Success is left out because reportMinimal is also handed over as a progress callback; here
    // only the reasons for writing no dictionary are told.
    if (result.minimal && *result.minimal != MinimalLayoutResult::done) reportMinimal(result);
    // Taken before result is moved into kept, after which it should not be read. kept may be null
    // when the caller does not want the result.
    const int status = result.done ? 0 : exitFailed;
    if (kept) *kept = std::move(result);
    return status;
}

int listWords(const std::string& dictionary, ListEncoding encoding, const ConversionLog& log) {
    std::vector<DictionaryRecord> records;
    DictionaryInfo info;
    if (!loadDictionary(dictionary, records, info, log)) return exitFailed;
    WordPrinter printer(encoding);
    std::string problem;
    // Words are printed while the records are walked, so a dictionary that fails midway has
    // already given some of its words.
    if (!forEachDictionaryWord(records, [&](std::string_view codes) { printer.print(codes); }, problem, wordLimit, visitLimit)) {
        // complain flushes stdout but knows nothing of the printer's own block. Without this flush
        // the last words would follow the error message.
        printer.flush();
        complain(dictionary + ": " + problem);
        return exitFailed;
    }
    printer.flush();
    return 0;
}

// Returns 0 when both hold the same words, exitFailed when they differ, and exitCheckTrouble when
// the comparison could not be made.
int checkWords(const std::string& words, const std::string& dictionary, ListEncoding encoding, const WordFilter& filter,
               const ConversionLog& log, bool skipUnconvertible) {
    std::string list;
    std::string problem;
    UnconvertibleLines unconvertible;
    if (!loadWordList(words.c_str(), encoding, list, problem, log, &unconvertible, skipUnconvertible)) {
        // An empty problem means there is no text to show, so only the status tells of the
        // failure.
        if (!problem.empty()) complain(problem + unconvertibleHint(unconvertible));
        return exitCheckTrouble;
    }
    // Looked at before filtering and before the list is freed below. The hint is given only if the
    // comparison fails, since matching words show that the encoding was right.
    const bool listLooksLikeUtf8 = encoding == ListEncoding::windows1250 && looksLikeUtf8(list);
    // A limit of longestWord with unplayable words kept asks for no filtering, so the list is used
    // as loaded.
    if (filter.maxLength < longestWord || filter.skipUnplayable) {
        FilterReport report;
        list = filterWordList(list, filter, report);
    }
    WordListLines lines = splitWordList(list);
    std::vector<std::string> expected = gameWordsOfList(lines.words);
    // The lines and the list's text are released before the dictionary is loaded, so that they do
    // not take memory together; expected holds all that is needed from here on. Swapping with an
    // empty string gives the buffer back, which clear() need not do.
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
    // held is moved from here and must not be used again; the comparison has the counts and
    // examples.
    WordComparison comparison = compareGameWords(expected, std::move(held));
    if (!comparison.same() && listLooksLikeUtf8) say(utf8ListHint);
    if (comparison.same()) {
        say("The dictionary holds exactly the " + counted(comparison.listWords, "word", "words") + " of the list, as the game sees them.");
        return 0;
    }
    say("The dictionary differs from the list: " + counted(comparison.listWords, "word", "words") + " in the list, " +
        std::to_string(comparison.dictionaryWords) + " in the dictionary (as the game sees them).");
    // The figure covers all missing words, while the examples come from a separate list.
    if (comparison.missing != 0)
        say("Missing from the dictionary: " + std::to_string(comparison.missing) + ", e.g. " +
            joined(comparison.missingExamples, shownGameWord));
    if (comparison.extra != 0)
        say("Not in the list: " + std::to_string(comparison.extra) + ", e.g. " + joined(comparison.extraExamples, shownGameWord));
    return exitFailed;
}

// Returns 0 only for a file that was read and has no problems. A malformed one is still described
// as far as possible before exitFailed.
int describeDictionaryFile(const std::string& dictionary, const ConversionLog& log) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    if (!readDictionaryFile(dictionary.c_str(), records, trailing, log)) return exitFailed;
    // The trailing bytes go along with the records, so that the description can take them into
    // account.
    DictionaryInfo info = describeDictionary(records, trailing);
    say("records: " + std::to_string(info.records) + (trailing ? " and " + std::to_string(trailing) + " bytes" : ""));
    if (info.walkable) {
        // Hides the counted of command_output.h inside this block. A count that reaches
        // wordCountLimit is shown by the limit instead of its own figure.
        auto counted = [](std::uint64_t count) {
            return count >= wordCountLimit ? "more than " + std::to_string(wordCountLimit) : std::to_string(count);
        };
        say("words: " + (info.wordsCounted ? counted(info.words) : "not counted, too many paths look alike"));
        // When words and paths are equal the second line would add nothing. It is also printed
        // when the words were not counted, as the paths are then the only figure.
        if (!info.wordsCounted || info.paths != info.words)
            say("paths: " + counted(info.paths) +
                " (the file holds some words more than once, spelt with different letters without a letter code, "
                "all code 0 to the game)");
        std::string root;
        for (char code : info.rootLetters) {
            if (!root.empty()) root += ' ';
            // Each code is made into a word of one letter, so that it takes the same conversion as
            // whole words.
            root += shownGameWord(std::string(1, code));
        }
        say("root letters: " + root);
        say("longest word: " + std::to_string(info.longestWord) + " letters (" + shownGameWord(info.longestExample) + ")");
    } else {
        // Word and path counts, root letters and the longest word all depend on the walk; the
        // problems below are listed either way.
        say("words: unknown, the runs cannot be walked");
    }
    if (info.tailPositions != 0)
        say("shared tails: " + std::to_string(info.tailPositions) + " child positions name a record inside a longer run");
    if (info.problems.empty()) {
        say("well formed: yes");
        return 0;
    }
    say("well formed: no");
    constexpr std::size_t shown = 10;
    // With 12 problems, ten are printed and then "... and more".
    for (std::size_t at = 0; at < info.problems.size() && at < shown; ++at) say("  " + info.problems[at]);
    if (info.problems.size() > shown) say("  ... and more");
    // The first problem is repeated on standard error, where it is seen even if the report was
    // sent to a file.
    complain(dictionary + " is not a well-formed dictionary: " + info.problems.front());
    return exitFailed;
}

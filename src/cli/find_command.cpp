/*
 * Searches a dictionary for the words that fit a pattern, a rack or both, each parsed before the
 * dictionary is loaded. Without a rack, words are printed in file order as the walk finds them,
 * and the walk stops at the limit. With a rack they are gathered first and printed longest first.
 * The exit status tells words found, none found and trouble apart.
 */
#include "cli/find_command.h"

#include <algorithm>
#include <vector>

#include "check/word_search.h"
#include "graph/letter_code.h"
#include "report/command_output.h"
#include "report/dictionary_loading.h"
#include "text/windows1250.h"

namespace {

constexpr int foundSome = 0, foundNone = 1, trouble = exitFindTrouble;

// The text given on the command line as Windows-1250 bytes; nothing after a
// report when it has no such form.
std::optional<std::string> givenBytes(const std::string& text, ListEncoding encoding, const char* what) {
    if (encoding == ListEncoding::windows1250) return text;
    std::string bytes;
    std::size_t failedAt = 0;
    if (utf8ToWindows1250(text, bytes, failedAt)) return bytes;
    // failedAt counts from 0, so a failure at the first byte is reported as byte 1.
    complain(std::string(what) + " '" + text + "' has a character without a Windows-1250 form at byte " + std::to_string(failedAt + 1));
    return std::nullopt;
}

std::string gameLetters() {
    std::string letters;
    // Starts at 1 because code 0 is no letter, and ends at the first code for which letterOfCode
    // gives 0.
    for (int code = 1; letterOfCode(code) != 0; ++code) {
        if (!letters.empty()) letters += ' ';
        letters += static_cast<char>(letterOfCode(code));
    }
    return windows1250ToUtf8(letters);
}

template <typename Parsed>
bool parse(const std::optional<std::string>& given, std::optional<Parsed>& parsed, const FindOptions& options, const char* what,
           std::optional<Parsed> (*parser)(std::string_view, std::string&)) {
    // An option not given counts as success and leaves parsed empty, which the query takes as no
    // restriction.
    if (!given) return true;
    std::optional<std::string> bytes = givenBytes(*given, options.encoding, what);
    if (!bytes) return false;
    std::string problem;
    parsed = parser(*bytes, problem);
    if (parsed) return true;
    std::string hint = options.encoding == ListEncoding::windows1250 && looksLikeUtf8(*bytes)
                           ? "; to give it in UTF-8, use --encoding utf-8"
                           : " (the game's letters: " + gameLetters() + ")";
    complain(windows1250ToUtf8(problem) + hint);
    return false;
}

}  // namespace

int findWords(const FindOptions& options, const ConversionLog& log) {
    WordQuery query;
    if (!parse(options.pattern, query.pattern, options, "the pattern", parseWordPattern) ||
        !parse(options.rack, query.rack, options, "the rack", parseRack))
        return trouble;

    std::vector<DictionaryRecord> records;
    DictionaryInfo info;
    if (!loadDictionary(options.dictionary, records, info, log)) return trouble;

    const std::size_t limit = options.limit == 0 ? wordLimit : options.limit;
    WordPrinter printer(options.encoding);
    std::vector<std::string> laid;  // longest first only once all are known
    std::size_t found = 0;
    auto fits = [&](std::string_view codes) {
        ++found;
        if (query.rack) {
            // The walk is not cut short here, since the longest word may come last: lengths 3, 5,
            // 4 with a limit of 2 print the 5 and the 4.
            laid.emplace_back(codes);
            return true;
        }
        printer.print(codes);
        return found < limit;
    };
    std::string problem;
    if (!forEachFittingWord(records, query, fits, problem, visitLimit)) {
        printer.flush();
        complain(options.dictionary + ": " + problem);
        return trouble;
    }
    // The stable sort keeps words of equal length in file order.
    std::stable_sort(laid.begin(), laid.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (std::size_t at = 0; at < laid.size() && at < limit; ++at) printer.print(laid[at]);
    printer.flush();
    return found != 0 ? foundSome : foundNone;
}

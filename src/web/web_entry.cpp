// The module the web page runs in its worker. The list and the dictionary
// are files of the module's file system, mounted or written by
// module_api.js; everything slo would print (the stages' log as UTF-8, the
// reports, the errors) goes to standard output and standard error, which
// the page shows line by line. What the page says in its own words comes as
// JSON: the counts, why a list was refused, a dictionary's facts, the words
// a search finds.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check/dictionary_info.h"
#include "check/dictionary_reader.h"
#include "check/word_search.h"
#include "filter/list_encoding.h"
#include "filter/list_file.h"
#include "graph/letter_code.h"
#include "graph/word_table.h"
#include "log/refusal.h"
#include "report/command_output.h"
#include "report/commands.h"
#include "report/dictionary_loading.h"
#include "report/refusal_text.h"
#include "stages/dictionary_file.h"
#include "text/utf8.h"
#include "text/windows1250.h"

// What the page's calls leave for the calls after them. The page makes one
// (sloNewSession) and hands it to each call.
struct PageSession {
    // Why the last run's stages refused, as they reported it, and what the
    // refusal is about, as slo's command line has it.
    std::optional<Refusal> lastRefusal;
    RefusalContext refusalContext;
    std::string lastReport = "{}";
    // The dictionary the page reads, kept for its searches.
    std::vector<DictionaryRecord> openRecords;
    bool openListable = false;
    std::string lastInfo = "{}";
    std::string lastFound = "{}";
};

namespace {

void printMessage(std::string_view windows1250Text) { writeOut(windows1250ToUtf8(windows1250Text), true); }

// Kept for the page, and said in slo's words as slo says it; one of too
// many records only once the smallest layout is measured, as slo does.
void noteRefusal(PageSession& session, const Refusal& refusal) {
    if (!session.lastRefusal) session.lastRefusal = refusal;
    if (refusal.reason != Refusal::Reason::tooManyRecords) complain(refusalText(refusal, session.refusalContext));
}

void printError(std::string_view text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

// The log of one call of the page's.
ConversionLog prepare(PageSession& session) {
    // The module's file system starts with a umask that gives new files no
    // permissions at all, so that a stage could not read back the file the
    // stage before wrote.
    ::umask(022);
    return {.messages = printMessage,
            .errors = printError,
            .refusals = [&session](const Refusal& refusal) { noteRefusal(session, refusal); }};
}

int finished(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    return status == 0 ? 0 : exitFailed;
}

// JSON of numbers, texts and lists of them, written in order.
class Json {
public:
    Json& number(const char* key, std::uint64_t value) { return raw(key, std::to_string(value)); }
    Json& flag(const char* key, bool value) { return raw(key, value ? "true" : "false"); }
    Json& text(const char* key, std::string_view utf8) { return raw(key, quoted(utf8)); }
    Json& texts(const char* key, const std::vector<std::string>& utf8) {
        std::string list = "[";
        for (const std::string& item : utf8) list += (list.size() > 1 ? "," : "") + quoted(item);
        return raw(key, list + "]");
    }
    Json& raw(const char* key, const std::string& value) {
        body_ += (body_.empty() ? "" : ",") + quoted(key) + ":" + value;
        return *this;
    }
    std::string str() const { return "{" + body_ + "}"; }

private:
    static std::string quoted(std::string_view text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
        return out + "\"";
    }
    std::string body_;
};

bool readWhole(const char* path, std::string& bytes) {
    std::FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) bytes.append(block, got);
    bool read = !std::ferror(in);
    std::fclose(in);
    return read;
}

// The character at a 1-based column of a line, as its UTF-8 bytes.
std::string characterAt(std::string_view line, std::size_t column) {
    std::size_t at = 0;
    for (std::size_t passed = 1; passed < column && at < line.size(); ++passed) {
        long codePoint = codePointAt(line.substr(at, 4));
        at += codePoint < 0 ? 1 : static_cast<std::size_t>(utf8Length(codePoint));
    }
    long codePoint = codePointAt(line.substr(at, 4));
    return std::string(line.substr(at, codePoint < 0 ? 1 : static_cast<std::size_t>(utf8Length(codePoint))));
}

std::string codePointText(long codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", codePoint);
    return text;
}

// Why a conversion failed, for the page to say in its own words.
std::string refusalOf(const PageSession& session, const ConvertOptions& options, const FilterReport& filter) {
    Json refusal;
    if (const std::optional<Refusal>& lastRefusal = session.lastRefusal) {
        const RefusalContext& refusalContext = session.refusalContext;
        switch (lastRefusal->reason) {
            case Refusal::Reason::noWords: return refusal.text("code", "BRAK SLOW").str();
            case Refusal::Reason::outOfMemory: return refusal.text("code", "ZA MALO PAMIECI").str();
            case Refusal::Reason::tooManyRecords:
                // records 0: more than the limit, how many more not known.
                refusal.text("code", "ZA DUZO WEZLOW").number("records", lastRefusal->size).number("capacity", lastRefusal->limit);
                if (!options.minimal) refusal.flag("minimalFits", refusalContext.minimalRecords.has_value());
                if (refusalContext.minimalRecords) refusal.number("minimalRecords", *refusalContext.minimalRecords);
                return refusal.str();
            default: return "{}";
        }
    }
    // The list's conversion again, for the places slo's line names.
    std::string list, converted;
    if (options.encoding == ListEncoding::utf8 && readWhole(options.words.c_str(), list)) {
        EncodingProblem problem;
        UnconvertibleLines unconvertible;
        if (!utf8ListToWindows1250(list, converted, problem, &unconvertible)) {
            if (problem.what == "not UTF-8")
                return refusal.text("code", "notUtf8").number("line", problem.line).number("column", problem.column).str();
            if (unconvertible.count != 0 && !unconvertible.first.empty() && !unconvertible.words.empty()) {
                const EncodingProblem& first = unconvertible.first.front();
                return refusal.text("code", "unencodable")
                    .number("lines", unconvertible.count)
                    .number("line", first.line)
                    .number("column", first.column)
                    .text("letter", characterAt(unconvertible.words.front(), first.column))
                    .text("codePoint", codePointText(first.codePoint))
                    .str();
            }
        }
    }
    // The smallest layout says so only in slo's words.
    if (filter.kept == 0) return refusal.text("code", "BRAK SLOW").str();
    return "{}";
}

std::string shownGameWord(std::string_view codes) { return windows1250ToUtf8(wordOfGameWord(codes)); }

std::string infoJson(const DictionaryInfo& info, bool readable, bool listable) {
    Json json;
    json.flag("readable", readable).flag("listable", listable);
    if (!readable) return json.str();
    json.number("records", info.records).number("trailingBytes", info.trailingBytes).flag("walkable", info.walkable);
    if (info.walkable) {
        std::vector<std::string> root;
        for (char code : info.rootLetters) root.push_back(shownGameWord(std::string(1, code)));
        json.number("words", std::min<std::uint64_t>(info.words, wordCountLimit))
            .flag("wordsSaturated", info.words >= wordCountLimit)
            .texts("rootLetters", root)
            .number("longestWord", info.longestWord)
            .text("longestExample", shownGameWord(info.longestExample));
    }
    json.number("tailPositions", info.tailPositions).texts("problems", info.problems);
    return json.str();
}

// The pattern's or the rack's text (UTF-8) as Windows-1250 bytes of game
// letters; otherwise the first character that is none, in problem.
bool gameBytes(std::string_view utf8, bool allowWildcards, std::string& bytes, std::string& notLetter) {
    for (std::size_t at = 0; at < utf8.size();) {
        long codePoint = codePointAt(utf8.substr(at, 4));
        std::size_t length = codePoint < 0 ? 1 : static_cast<std::size_t>(utf8Length(codePoint));
        std::string one, converted;
        one = utf8.substr(at, length);
        std::size_t failedAt = 0;
        bool wildcard = one == "?" || (allowWildcards && one == "*");
        if (!wildcard && (!utf8ToWindows1250(one, converted, failedAt) || converted.size() != 1 ||
                          letterCode(static_cast<unsigned char>(converted[0])) == 0)) {
            notLetter = one;
            return false;
        }
        bytes += wildcard ? one : converted;
        at += length;
    }
    return true;
}

}  // namespace

extern "C" {

// The session the page hands to every call below; it lives as long as the page's module.
EMSCRIPTEN_KEEPALIVE PageSession* sloNewSession() { return new PageSession; }

// 1 when the list holds letters above ASCII and all of them are UTF-8, as
// slo convert judges it for its hint: the list is then read as UTF-8 unless
// the user says otherwise.
EMSCRIPTEN_KEEPALIVE int sloListLooksLikeUtf8(PageSession* session, const char* words) {
    return listFileLooksLikeUtf8(words, prepare(*session)) ? 1 : 0;
}

// slo convert WORDS DICTIONARY with the page's options (maxLength 0: no
// --max-length; dropUnencodable: --skip-unconvertible, which the player asks
// for after the refusal that named those lines); 0 when the dictionary was
// written.
// The counts, or why it was refused, are then in sloConvertReport.
EMSCRIPTEN_KEEPALIVE int sloConvert(PageSession* session, const char* words, const char* dictionary, int utf8, int maxLength,
                                    int skipUnplayable, int minimal, int dropUnencodable) {
    std::string& lastReport = session->lastReport;
    std::optional<Refusal>& lastRefusal = session->lastRefusal;
    RefusalContext& refusalContext = session->refusalContext;
    lastReport = "{}";
    lastRefusal.reset();
    const ConversionLog log = prepare(*session);
    if (maxLength < 0 || maxLength > static_cast<int>(longestWord)) {
        std::fputs("slo: --max-length: the length is 1 to 15\n", stderr);
        return finished(exitUsage);
    }
    ConvertOptions options;
    options.words = words;
    options.dictionary = dictionary;
    options.encoding = utf8 ? ListEncoding::utf8 : ListEncoding::windows1250;
    if (maxLength != 0) options.maxLength = static_cast<std::size_t>(maxLength);
    options.skipUnplayable = skipUnplayable != 0;
    options.minimal = minimal != 0;
    options.skipUnconvertible = dropUnencodable != 0 && utf8;
    refusalContext = {options.words, keptWordsOf(maxLength != 0 ? static_cast<std::size_t>(maxLength) : longestWord, maxLength != 0,
                                                  options.skipUnplayable)};
    ConvertResult result;
    int status = convertAndReport(options, log, &result);
    const ConvertReport& report = result.report;
    const FilterReport& filter = report.filter;
    if (lastRefusal && lastRefusal->reason == Refusal::Reason::tooManyRecords) {
        // A run that only measures the smallest layout says nothing.
        if (!options.minimal) refusalContext.minimalRecords = minimalRecordsOf(options, ConversionLog{});
        complain(refusalText(*lastRefusal, refusalContext));
    }
    if (status != 0) {
        lastReport = Json().raw("refusal", refusalOf(*session, options, filter)).str();
        return finished(status);
    }

    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    if (!readDictionaryFile(dictionary, records, trailing, log)) return finished(exitFailed);
    DictionaryInfo info = describeDictionary(records, trailing);
    // Without --max-length stage 1 itself leaves out the words longer than 15 bytes.
    lastReport = Json()
                     .number("read", filter.read)
                     .number("tooLong", filter.tooLong + report.stages.skippedLongWords)
                     .number("unplayable", filter.unplayable)
                     .number("kept", filter.kept)
                     .number("records", info.records)
                     .number("words", info.words)
                     .str();
    return finished(0);
}

// The counts of the last conversion as JSON: the list's words, those longer
// than the maximum length (dropped), those holding a letter without a code
// (stored as code 0, or left out when asked), the words handed to stage 1,
// and the dictionary's records and words as slo info counts them. After a
// refusal: {"refusal": {"code": ...}} with what the page needs to explain it.
EMSCRIPTEN_KEEPALIVE const char* sloConvertReport(PageSession* session) { return session->lastReport.c_str(); }

// slo info DICTIONARY as it prints it; 0 when the dictionary is well formed.
EMSCRIPTEN_KEEPALIVE int sloDescribe(PageSession* session, const char* dictionary) {
    return finished(describeDictionaryFile(dictionary, prepare(*session)));
}

// Reads a dictionary for the page: its facts as JSON in sloDictionaryInfo,
// and, when slo find could walk it, its records kept for sloFind. The
// reason it cannot be walked goes to standard error as slo gives it.
EMSCRIPTEN_KEEPALIVE int sloOpenDictionary(PageSession* session, const char* dictionary) {
    std::vector<DictionaryRecord>& openRecords = session->openRecords;
    bool& openListable = session->openListable;
    openRecords.clear();
    openListable = false;
    const ConversionLog log = prepare(*session);
    DictionaryInfo info;
    openListable = loadDictionary(dictionary, openRecords, info, log);
    bool readable = true;
    if (!openListable) {
        std::vector<DictionaryRecord>().swap(openRecords);
        std::vector<DictionaryRecord> records;
        std::size_t trailing = 0;
        readable = readDictionaryFile(dictionary, records, trailing, log);
        if (readable) info = describeDictionary(records, trailing);
    }
    session->lastInfo = infoJson(info, readable, openListable);
    return finished(openListable ? 0 : exitFailed);
}

EMSCRIPTEN_KEEPALIVE const char* sloDictionaryInfo(PageSession* session) { return session->lastInfo.c_str(); }

// slo find over the dictionary opened last: the words that fit the pattern
// (UTF-8; empty: every word) or, with a rack, that can be laid from it,
// longest first, as slo find gives them. sloFoundWords then holds the count
// and the first limit words, or the first character that is no letter of
// the game.
EMSCRIPTEN_KEEPALIVE int sloFind(PageSession* session, const char* pattern, const char* rack, int limit) {
    std::string& lastFound = session->lastFound;
    Json found;
    WordQuery query;
    std::string bytes, notLetter, problem;
    std::string_view patternText = pattern, rackText = rack;
    if (!patternText.empty()) {
        if (!gameBytes(patternText, true, bytes, notLetter) || !(query.pattern = parseWordPattern(bytes, problem))) {
            lastFound = found.text("notLetter", notLetter).text("problem", windows1250ToUtf8(problem)).str();
            return exitFailed;
        }
    }
    bytes.clear();
    if (!rackText.empty()) {
        if (!gameBytes(rackText, false, bytes, notLetter) || !(query.rack = parseRack(bytes, problem))) {
            lastFound = found.text("notLetter", notLetter).text("problem", windows1250ToUtf8(problem)).str();
            return exitFailed;
        }
    }
    std::vector<std::string> words;
    std::size_t total = 0;
    std::size_t shown = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    auto fits = [&](std::string_view codes) {
        ++total;
        if (query.rack || words.size() < shown) words.emplace_back(codes);
        return true;
    };
    if (!session->openListable || !forEachFittingWord(session->openRecords, query, fits, problem, visitLimit)) {
        lastFound = found.text("problem", problem).str();
        return exitFailed;
    }
    if (query.rack)
        std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    if (words.size() > shown) words.resize(shown);
    for (std::string& word : words) word = shownGameWord(word);
    lastFound = found.number("total", total).texts("words", words).str();
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* sloFoundWords(PageSession* session) { return session->lastFound.c_str(); }

}  // extern "C"

// The module the web page runs in its worker. The list and the dictionary
// are files of the module's in-memory file system, written and read by
// module_api.js; everything slo would print (the stages' log as UTF-8, the
// reports, the errors) goes to standard output and standard error, which
// the page shows line by line.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/dictionary_info.h"
#include "cli/command_output.h"
#include "cli/commands.h"
#include "cli/refusal_text.h"
#include "filter/list_encoding.h"
#include "graph/word_table.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "stages/dictionary_file.h"
#include "text/windows1250.h"

namespace {

// As slo prints them.
void printMessage(std::string_view windows1250Text) { writeOut(windows1250ToUtf8(windows1250Text), true); }

void printError(std::string_view text) { complain(std::string(text)); }

bool prepared = false;

bool prepare() {
    if (!prepared) {
        // The module's file system starts with a umask that gives new files
        // no permissions at all, so that a stage could not read back the
        // file the stage before wrote.
        ::umask(022);
        if (!allocateWorkBuffers()) {
            std::fputs("slo: out of memory\n", stderr);
            return false;
        }
        setMessageLog(printMessage);
        setErrorLog(printError);
        prepared = true;
    }
    return true;
}

int finished(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    return status == 0 ? 0 : exitFailed;
}

std::string lastReport = "{}";

std::string number(std::uint64_t value) { return std::to_string(value); }

}  // namespace

extern "C" {

// 1 when the bytes hold letters above ASCII and all of them are UTF-8: the
// list is then read as UTF-8 unless the user says otherwise.
EMSCRIPTEN_KEEPALIVE int sloLooksLikeUtf8(const char* bytes, std::size_t size) {
    return looksLikeUtf8(std::string_view(bytes, size)) ? 1 : 0;
}

// slo convert WORDS DICTIONARY with the page's options (maxLength 0: no
// --max-length); 0 when the dictionary was written. The counts are then in
// sloConvertReport.
EMSCRIPTEN_KEEPALIVE int sloConvert(const char* words, const char* dictionary, int utf8, int maxLength, int skipUnplayable,
                                    int minimal) {
    lastReport = "{}";
    if (!prepare()) return finished(exitFailed);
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
    RefusalContext context{words, keptWordsOf(options.maxLength.value_or(longestWord), options.maxLength.has_value(),
                                              options.skipUnplayable)};
    setRefusalLog([&context](const Refusal& refusal) { complain(refusalText(refusal, context)); });
    FilterReport filter;
    int status = convertWordList(options, &filter);
    setRefusalLog(nullptr);
    if (status != 0) return finished(status);

    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    if (!readDictionaryFile(dictionary, records, trailing)) return finished(exitFailed);
    DictionaryInfo info = describeDictionary(records, trailing);
    // Without --max-length stage 1 itself leaves out the words longer than 15 bytes.
    lastReport = "{\"read\":" + number(filter.read) + ",\"tooLong\":" + number(filter.tooLong + skippedLongWords) +
                 ",\"unplayable\":" + number(filter.unplayable) + ",\"kept\":" + number(filter.kept) +
                 ",\"records\":" + number(info.records) + ",\"words\":" + number(info.words) + "}";
    return finished(0);
}

// The counts of the last conversion as JSON: the list's words, those longer
// than the maximum length (dropped), those holding a letter without a code
// (stored as code 0, or left out when asked), the words handed to stage 1,
// and the dictionary's records and words as slo info counts them.
EMSCRIPTEN_KEEPALIVE const char* sloConvertReport() { return lastReport.c_str(); }

// slo info DICTIONARY; 0 when the dictionary is well formed.
EMSCRIPTEN_KEEPALIVE int sloDescribe(const char* dictionary) {
    if (!prepare()) return finished(exitFailed);
    return finished(describeDictionaryFile(dictionary));
}

// slo words DICTIONARY --encoding utf-8 > WORDS; 0 when listed, otherwise
// the reason went to standard error.
EMSCRIPTEN_KEEPALIVE int sloListWords(const char* dictionary, const char* words) {
    if (!prepare()) return finished(exitFailed);
    std::FILE* out = std::fopen(words, "wb");
    if (!out) {
        std::fprintf(stderr, "slo: can't open file '%s'\n", words);
        return finished(exitFailed);
    }
    int status = listWords(dictionary, ListEncoding::utf8, out);
    if (std::fclose(out) != 0 && status == 0) {
        std::fprintf(stderr, "slo: Write error on file '%s'\n", words);
        status = exitFailed;
    }
    return finished(status);
}

}  // extern "C"

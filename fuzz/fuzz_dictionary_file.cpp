// Any bytes as a dictionary file, through the readers that take one apart
// and through slo's words, info and check: they must end, stay inside the
// records and agree with each other. A dictionary that info calls well
// formed lists the words its counts promise, and the words that `words`
// prints are the ones `check` then finds in it.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "check/dictionary_info.h"
#include "check/dictionary_reader.h"
#include "check/list_check.h"
#include "check/word_search.h"
#include "fuzz_support.h"
#include "report/commands.h"
#include "stages/dictionary_file.h"

namespace {

// Cap on the words each walk below collects. Info's word count is compared with the walk only up
// to this number, since a list cut short says nothing about the total.
constexpr std::size_t wordLimit = 20'000;

// Standard output into a file while it lives.
class OutputTo {
public:
    // Flushes before swapping descriptors, so text already buffered for the old output does not
    // land in the file. O_TRUNC empties an earlier report, which lets two commands use the same
    // path in turn.
    explicit OutputTo(const std::string& path) {
        std::fflush(stdout);
        saved_ = ::dup(1);
        int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ::dup2(file, 1);
        ::close(file);
    }
    ~OutputTo() {
        // The command's buffered text must reach the file before descriptor 1 is put back, or its
        // tail would go to the old output.
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }

private:
    int saved_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startInput();
    const std::string dictionary = fuzzPath("slownik.slo");
    const std::string listed = fuzzPath("slowa.txt");
    const std::string report = fuzzPath("raport.txt");
    writeFileBytes(dictionary, data, size);

    std::vector<DictionaryRecord> records;
    // Starts nonzero, so that a reader which never sets it fails the count below on a file of
    // whole records.
    std::size_t trailing = 99;
    check(readDictionaryFile(dictionary.c_str(), records, trailing, fuzzLog()), "a readable file was not read");
    check(records.size() == size / dictionaryRecordSize && trailing == size % dictionaryRecordSize,
          "records or trailing bytes miscounted");
    // The count check above keeps bytes inside data: there are size / dictionaryRecordSize
    // records, so each offset has a whole record behind it.
    for (std::size_t record = 0; record < records.size(); ++record) {
        const unsigned char* bytes = data + record * dictionaryRecordSize;
        check(records[record].flagsAndCode == bytes[4], "byte 4 of a record changed on reading");
    }

    std::vector<std::string> strict = checkDictionaryShape(records);
    // These rules let a child position name a record inside a run. Info may accept such a file, so
    // its verdict is held to the strict result only when tailPositions is 0.
    std::vector<std::string> tails = checkDictionaryShape(records, ShapeRules{true});
    DictionaryInfo info = describeDictionary(records, trailing);
    std::vector<std::string> words;
    std::string problem;
    bool walked = listDictionaryWords(records, words, problem, wordLimit);
    check(walked == problem.empty(), "a walk's result and its problem disagree");
    check(words.size() <= wordLimit, "more words listed than the limit allows");
    std::size_t longest = 0;
    for (const std::string& word : words) {
        check(!word.empty() && word.size() <= 15, "a listed word of " + std::to_string(word.size()) + " letters");
        for (unsigned char code : word) check(code <= 37, "a listed letter code above 37");
        // The trip starts from codes because several bytes share code 0: going from bytes to codes
        // and back could return another byte.
        check(gameWord(wordOfGameWord(word)) == word, "a word printed by words reads back as another");
        longest = std::max(longest, word.size());
    }
    if (records.size() < 3) check(!walked && !strict.empty() && !info.problems.empty(), "fewer than 3 records taken for a dictionary");

    check(info.records == records.size() && info.trailingBytes == trailing, "info miscounts the records");
    const bool wellFormed = info.problems.empty();
    if (wellFormed) {
        // The message is built before check looks at its condition, so front() must be kept away
        // from an empty list.
        check(tails.empty(), "info calls well formed what the shape check refuses: " + (tails.empty() ? "" : tails.front()));
        if (info.tailPositions == 0) check(strict.empty(), "a file without shared tails fails the strict shape check");
        check(info.walkable, "a well-formed file that cannot be walked");
    }
    // Beyond either bound a walk may stop early, so its result is not held against info. A file of
    // exactly 20,000 words is still compared, one of 20,001 is not.
    if (wellFormed && info.words <= wordLimit && info.visits <= 1'000'000) {
        check(walked, "the walk fails on a well-formed file: " + problem);
        check(words.size() == info.words, "info counts " + std::to_string(info.words) + " words, the walk lists " +
                                              std::to_string(words.size()));
        check(longest == info.longestWord, "info and the walk disagree on the longest word");
    }

    // slo find's walk with the pattern "*": it ends, and gives the walk's words in the walk's order.
    std::vector<std::string> fitting;
    WordQuery everyWord;
    everyWord.pattern = WordPattern{{WordPattern::anyRun}};
    std::string findProblem;
    // The callback stores the word first and compares afterwards: it returns true for word 20,000
    // and false for word 20,001. The last argument is the same number that bounds info.visits in
    // the check after the walk.
    bool found = forEachFittingWord(
        records, everyWord, [&](std::string_view word) { fitting.emplace_back(word); return fitting.size() <= wordLimit; },
        findProblem, 1'000'000);
    check(found == findProblem.empty(), "the fitting walk's result and its problem disagree");
    if (wellFormed && info.visits <= 1'000'000) check(found, "the fitting walk fails on a well-formed file: " + findProblem);
    if (walked && found) check(fitting == words, "the fitting walk and the word walk list different words");

    // slo words, then slo check on what it printed, and slo info.
    int listedStatus;
    {
        // The block must end before listed is read: leaving it flushes the words into the file and
        // restores standard output.
        OutputTo out(listed);
        listedStatus = listWords(dictionary, ListEncoding::windows1250, fuzzLog());
    }
    if (listedStatus == 0) {
        check(wellFormed, "words listed a file that info does not call well formed");
        int checked;
        {
            OutputTo out(report);
            checked = checkWords(listed, dictionary, ListEncoding::windows1250, WordFilter{}, fuzzLog());
        }
        check(checked == 0, "check does not find in the dictionary the words that words printed");
    }
    int described;
    {
        OutputTo out(report);
        described = describeDictionaryFile(dictionary, fuzzLog());
    }
    // Compares both ways: a well-formed file must give status 0, and a file with problems must
    // give another status.
    check((described == 0) == wellFormed, "info's exit status and its verdict disagree");
    return 0;
}

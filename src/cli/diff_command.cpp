/*
 * Loads two dictionaries, turns each into a sorted list of distinct words as letter codes and
 * takes the set difference in both directions. The counts and words are printed only once both
 * lists are complete, so trouble with either one leaves no partial comparison behind. An empty
 * difference both ways gives status 0.
 */
#include "cli/diff_command.h"

#include <algorithm>
#include <vector>

#include "check/dictionary_reader.h"
#include "report/command_output.h"
#include "report/dictionary_loading.h"

namespace {

constexpr int same = 0, different = 1, trouble = exitDiffTrouble;

// Sorted and distinct, as letter codes; nothing after a report.
bool wordsOf(const std::string& dictionary, std::vector<std::string>& words, const ConversionLog& log) {
    std::vector<DictionaryRecord> records;
    DictionaryInfo info;
    if (!loadDictionary(dictionary, records, info, log)) return false;
    std::string problem;
    if (!listDictionaryWords(records, words, problem, wordLimit)) {
        complain(dictionary + ": " + problem);
        return false;
    }
    // set_difference needs sorted ranges and takes repeats into account: a word held twice in one
    // dictionary and once in the other would be listed as a difference without the unique step.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return true;
}

}  // namespace

int compareDictionaries(const std::string& oldDictionary, const std::string& newDictionary, ListEncoding encoding,
                        const ConversionLog& log) {
    std::vector<std::string> oldWords, newWords;
    // The second dictionary is not loaded when the first one fails.
    if (!wordsOf(oldDictionary, oldWords, log) || !wordsOf(newDictionary, newWords, log)) return trouble;
    std::vector<std::string> onlyOld, onlyNew;
    std::set_difference(oldWords.begin(), oldWords.end(), newWords.begin(), newWords.end(), std::back_inserter(onlyOld));
    std::set_difference(newWords.begin(), newWords.end(), oldWords.begin(), oldWords.end(), std::back_inserter(onlyNew));
    say("only in " + oldDictionary + ": " + std::to_string(onlyOld.size()));
    say("only in " + newDictionary + ": " + std::to_string(onlyNew.size()));
    WordPrinter printer(encoding);
    for (const std::string& word : onlyOld) printer.print(word, "< ");
    for (const std::string& word : onlyNew) printer.print(word, "> ");
    printer.flush();
    return onlyOld.empty() && onlyNew.empty() ? same : different;
}

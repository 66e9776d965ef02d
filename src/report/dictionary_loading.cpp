/*
 * Reads a dictionary, has it described and lets it through only when the description lists no
 * problems and both limits hold, so a caller may start its walk after true.
 */
#include "report/dictionary_loading.h"

#include "report/command_output.h"

bool loadDictionary(const std::string& path, std::vector<DictionaryRecord>& records, DictionaryInfo& info, const ConversionLog& log) {
    std::size_t trailing = 0;
    if (!readDictionaryFile(path.c_str(), records, trailing, log)) return false;
    info = describeDictionary(records, trailing);
    if (!info.problems.empty()) {
        complain(path + " is not a well-formed dictionary: " + info.problems.front());
        return false;
    }
    // Both limits are inclusive: exactly 100,000,000 words still pass.
    if (info.words > wordLimit || info.visits > visitLimit) {
        complain(path + " holds more than " + std::to_string(wordLimit) + " words or paths; not listed");
        return false;
    }
    return true;
}

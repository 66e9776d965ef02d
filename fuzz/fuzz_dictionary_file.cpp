// Any bytes as a dictionary file, through the readers that take one apart:
// they must end, stay inside the records and agree with each other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/dictionary_reader.h"
#include "fuzz_support.h"
#include "stages/dictionary_file.h"

namespace {
constexpr std::size_t wordLimit = 20'000;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startInput();
    const std::string dictionary = fuzzPath("slownik.slo");
    writeFileBytes(dictionary, data, size);

    std::vector<DictionaryRecord> records;
    std::size_t trailing = 99;
    check(readDictionaryFile(dictionary.c_str(), records, trailing), "a readable file was not read");
    check(records.size() == size / dictionaryRecordSize && trailing == size % dictionaryRecordSize,
          "records or trailing bytes miscounted");
    for (std::size_t record = 0; record < records.size(); ++record) {
        const unsigned char* bytes = data + record * dictionaryRecordSize;
        check(records[record].flagsAndCode == bytes[4], "byte 4 of a record changed on reading");
    }

    std::vector<std::string> problems = checkDictionaryShape(records);
    std::vector<std::string> words;
    std::string problem;
    bool walked = listDictionaryWords(records, words, problem, wordLimit);
    check(walked == problem.empty(), "a walk's result and its problem disagree");
    check(words.size() <= wordLimit, "more words listed than the limit allows");
    for (const std::string& word : words) {
        check(!word.empty() && word.size() <= 15, "a listed word of " + std::to_string(word.size()) + " letters");
        for (unsigned char code : word) check(code <= 37, "a listed letter code above 37");
    }
    if (records.size() < 3) check(!walked && !problems.empty(), "fewer than 3 records taken for a dictionary");
    return 0;
}

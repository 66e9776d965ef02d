#include "check/dictionary_reader.h"

#include <cstdint>

#include "graph/letter_code.h"
#include "graph/word_table.h"

namespace {

struct Walk {
    const std::vector<DictionaryRecord>& records;
    const std::function<void(std::string_view)>& visit;
    std::string& problem;
    std::size_t wordLimit;
    RunWalkBounds bounds;
    std::string prefix;
    std::size_t words = 0;
    // Bit d of a run's entry: its walk at depth d gave no word. A shared run
    // is walked again for every path to it, and a file of a few hundred
    // records can have billions of paths that end in no word.
    std::vector<std::uint16_t> barren;

    bool run(std::size_t start) {
        if (!bounds.enterRun(prefix.size(), start, problem)) return false;
        const std::uint16_t depthBit = static_cast<std::uint16_t>(1u << prefix.size());
        if (start < barren.size() && (barren[start] & depthBit) != 0) return true;
        const std::size_t wordsBefore = words;
        for (std::size_t position = start;; ++position) {
            if (!bounds.enterRecord(position, problem)) return false;
            const DictionaryRecord& record = records[position];
            prefix.push_back(static_cast<char>(record.letterCode()));
            if (record.isWordEnd()) {
                if (words >= wordLimit) {
                    problem = "more than " + std::to_string(wordLimit) + " words";
                    return false;
                }
                ++words;
                visit(prefix);
            }
            if (record.childPosition != 0 && !run(record.childPosition)) return false;
            prefix.pop_back();
            if (record.isLastSibling()) {
                if (words == wordsBefore) barren[start] |= depthBit;
                return true;
            }
        }
    }
};

}  // namespace

bool forEachDictionaryWord(const std::vector<DictionaryRecord>& records, const std::function<void(std::string_view)>& visit,
                           std::string& problem, std::size_t wordLimit, std::uint64_t stepLimit) {
    problem.clear();
    if (records.size() < 3) {
        problem = "fewer than 3 records";
        return false;
    }
    Walk walk{records, visit, problem, wordLimit, RunWalkBounds(records.size(), stepLimit), {}, 0,
              std::vector<std::uint16_t>(records.size(), 0)};
    return walk.run(1);
}

bool RunWalkBounds::enterRun(std::size_t depth, std::size_t start, std::string& problem) const {
    if (depth < longestWord) return true;
    problem = "a path deeper than 15 letters at record " + std::to_string(start) + " (or a loop)";
    return false;
}

bool RunWalkBounds::enterRecord(std::size_t position, std::string& problem) {
    if (position == 0 || position >= end_) {
        problem = "a run leaves the records at " + std::to_string(position);
        return false;
    }
    if (++steps_ > stepLimit_) {
        problem = "more than " + std::to_string(stepLimit_) + " records on the way";
        return false;
    }
    return true;
}

bool listDictionaryWords(const std::vector<DictionaryRecord>& records, std::vector<std::string>& words, std::string& problem,
                         std::size_t wordLimit) {
    words.clear();
    return forEachDictionaryWord(records, [&](std::string_view word) { words.emplace_back(word); }, problem, wordLimit);
}

std::vector<std::string> checkDictionaryShape(const std::vector<DictionaryRecord>& records, ShapeRules rules) {
    std::vector<std::string> problems;
    if (records.size() < 3) {
        problems.push_back("fewer than 3 records");
        return problems;
    }
    if (records[0].childPosition != 0 || records[0].flagsAndCode != sentinelByte) problems.push_back("record 0 is not the sentinel");
    std::size_t end = records.size() - 2;
    for (std::size_t position = end; position < records.size(); ++position)
        if (records[position].childPosition != 0 || records[position].flagsAndCode != 0)
            problems.push_back("record " + std::to_string(position) + " is not a zero record");

    std::vector<bool> runStart(records.size(), false);
    bool atStart = true;
    for (std::size_t position = 1; position < end; ++position) {
        runStart[position] = atStart;
        const DictionaryRecord& record = records[position];
        if (record.flagsAndCode > largestRecordByte)
            problems.push_back("record " + std::to_string(position) + " has byte 4 above " + std::to_string(largestRecordByte));
        atStart = record.isLastSibling();
    }
    if (!atStart) problems.push_back("the last run has no last-sibling record");
    for (std::size_t position = 1; position < end; ++position) {
        std::uint32_t child = records[position].childPosition;
        if (child == 0) continue;
        if (rules.allowTailPositions && child >= end)
            problems.push_back("record " + std::to_string(position) + " names " + std::to_string(child) + ", outside the records");
        else if (!rules.allowTailPositions && (child >= end || !runStart[child]))
            problems.push_back("record " + std::to_string(position) + " names " + std::to_string(child) + ", not the start of a run");
        if (problems.size() > 20) break;
    }
    return problems;
}

std::string gameWord(const std::string& bytes) {
    std::string codes;
    codes.reserve(bytes.size());
    for (unsigned char byte : bytes) codes.push_back(static_cast<char>(letterCode(byte)));
    return codes;
}

std::string wordOfGameWord(std::string_view codes) {
    std::string bytes;
    bytes.reserve(codes.size());
    for (unsigned char code : codes) {
        unsigned char letter = letterOfCode(code);
        bytes.push_back(letter != 0 ? static_cast<char>(letter) : unknownLetter);
    }
    return bytes;
}

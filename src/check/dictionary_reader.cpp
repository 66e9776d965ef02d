/*
 * Walks the record runs depth first from record 1 and hands each distinct game word to a visitor,
 * checks the record layout, and turns words into letter codes and back. In GameWalk, run takes one
 * list of siblings and runs merges several into one entry per code; both go down through letter,
 * which calls back into them. They share the prefix, the word count and the stop flag. The listing
 * functions are built on walkGameWords, while checkDictionaryShape reads the records in file order
 * and follows no path.
 */
#include "check/dictionary_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "graph/letter_code.h"
#include "graph/word_table.h"

namespace {

// Each position once, where it first stands.
void keepFirstOfEach(std::vector<std::uint32_t>& positions) {
    if (positions.size() < 2) return;
    // Sorting by position, then index, puts the earliest index of equal positions first, so unique
    // keeps that one; the second sort restores the order of arrival. For 7, 4, 7 the pairs (4,1),
    // (7,0), (7,2) shrink to (4,1), (7,0) and give 7, 4.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sorted;  // position, first index
    sorted.reserve(positions.size());
    for (std::uint32_t at = 0; at < positions.size(); ++at) sorted.emplace_back(positions[at], at);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.first == b.first; }), sorted.end());
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.second < b.second; });
    positions.clear();
    for (auto [position, at] : sorted) positions.push_back(position);
}

struct GameWalk {
    const std::vector<DictionaryRecord>& records;
    GameWordVisitor& visitor;
    std::string& problem;
    RunWalkBounds bounds;
    std::vector<unsigned char> repeated;
    // Bit d of a run's entry: its walk at depth d gave no word. A shared run
    // is walked again for every path to it, and a file of a few hundred
    // records can have billions of paths that end in no word. Empty for a
    // visitor that prunes, whose "no word" holds for one path only.
    std::vector<std::uint16_t> barren;
    std::string prefix;
    std::uint64_t words = 0;
    // Set when the visitor ends the walk. That is no failure: the methods then return true and
    // unwind on this flag, while false means a bound was crossed and problem says which.
    bool stopped = false;

    // The letters after a prefix that several runs (or a run holding a code
    // twice) lead to, one per code, by depth.
    struct Letter {
        bool wordEnd = false;
        std::vector<std::uint32_t> children;
    };
    struct Level {
        std::array<Letter, largestLetterCode + 1> byCode;
        std::vector<int> codes;  // in the order the runs first hold them
    };
    // One level per depth, because letter holds a span into one level's children while the walk
    // below it fills the next.
    std::array<Level, longestWord> levels;

    bool inFile(std::uint32_t position) const { return position < records.size(); }

    bool letter(int code, bool wordEnd, std::span<const std::uint32_t> children) {
        // A refused letter gets no leave. One that was taken gets it even when the walk below
        // fails or stops, so a visitor can undo there what enter did.
        if (!visitor.enter(prefix, code)) return true;
        prefix.push_back(static_cast<char>(code));
        bool fine = true;
        if (wordEnd) {
            ++words;
            stopped = !visitor.word(prefix);
        }
        if (!stopped && !children.empty()) fine = children.size() == 1 ? run(children[0]) : runs(children);
        prefix.pop_back();
        visitor.leave(code);
        return fine;
    }

    bool run(std::uint32_t start) {
        if (!bounds.enterRun(prefix.size(), start, problem)) return false;
        // A run with a code twice has to be merged, or a word held in two paths would come out
        // twice. A start outside the file skips the lookups and is reported by enterRecord.
        if (inFile(start) && repeated[start]) return runs({&start, 1});
        const std::uint16_t depthBit = static_cast<std::uint16_t>(1u << prefix.size());
        if (!barren.empty() && inFile(start) && (barren[start] & depthBit) != 0) return true;
        const std::uint64_t wordsBefore = words;
        for (std::uint32_t position = start;; ++position) {
            if (!bounds.enterRecord(position, problem)) return false;
            const DictionaryRecord& record = records[position];
            const std::uint32_t child = record.childPosition;
            std::span<const std::uint32_t> children;
            if (child != 0) children = {&child, 1};
            if (!letter(record.letterCode(), record.isWordEnd(), children)) return false;
            if (stopped) return true;
            if (record.isLastSibling()) {
                // Marked per depth because a wordless run that passes at depth 3 may cross the
                // 15-letter bound at depth 10, which must still be reported.
                if (!barren.empty() && words == wordsBefore) barren[start] |= depthBit;
                return true;
            }
        }
    }

    bool runs(std::span<const std::uint32_t> starts) {
        for (std::uint32_t start : starts)
            if (!bounds.enterRun(prefix.size(), start, problem)) return false;
        Level& level = levels[prefix.size()];
        level.codes.clear();
        for (std::uint32_t start : starts) {
            for (std::uint32_t position = start;; ++position) {
                if (!bounds.enterRecord(position, problem)) return false;
                const DictionaryRecord& record = records[position];
                Letter& same = level.byCode[record.letterCode()];
                if (std::find(level.codes.begin(), level.codes.end(), record.letterCode()) == level.codes.end()) {
                    // The entry may still hold what an earlier prefix of the same length left
                    // there, so it is cleared when its code first turns up.
                    level.codes.push_back(record.letterCode());
                    same.wordEnd = false;
                    same.children.clear();
                }
                same.wordEnd = same.wordEnd || record.isWordEnd();
                if (record.childPosition != 0) same.children.push_back(record.childPosition);
                if (record.isLastSibling()) break;
            }
        }
        // Records with the same code may share a child. Left in twice, it would be merged with
        // itself, and the lists could double with each further letter.
        for (int code : level.codes) keepFirstOfEach(level.byCode[code].children);
        for (int code : level.codes) {
            if (!letter(code, level.byCode[code].wordEnd, level.byCode[code].children)) return false;
            if (stopped) return true;
        }
        return true;
    }
};

struct Listing final : GameWordVisitor {
    const std::function<void(std::string_view)>& visit;
    std::size_t wordLimit;
    std::size_t words = 0;
    bool over = false;
    explicit Listing(const std::function<void(std::string_view)>& visit, std::size_t wordLimit) : visit(visit), wordLimit(wordLimit) {}
    bool word(std::string_view codes) override {
        // Tested before counting, so exactly wordLimit words pass: with a limit of 2, the third
        // word sets over and ends the walk unvisited.
        if (words >= wordLimit) {
            over = true;
            return false;
        }
        ++words;
        visit(codes);
        return true;
    }
};

}  // namespace

std::vector<unsigned char> repeatedCodes(const std::vector<DictionaryRecord>& records) {
    std::vector<unsigned char> repeated(records.size(), 0);
    std::uint64_t codes = 0;
    bool twice = false;
    // Goes backwards so that codes holds what follows in the same run. For a run with codes 5, 8,
    // 5 at positions 1 to 3, position 1 is marked, 2 and 3 are not.
    for (std::size_t position = records.size() - 2; position-- > 1;) {
        const DictionaryRecord& record = records[position];
        if (record.isLastSibling()) {
            codes = 0;
            twice = false;
        }
        const std::uint64_t code = std::uint64_t{1} << record.letterCode();
        twice = twice || (codes & code) != 0;
        codes |= code;
        repeated[position] = twice;
    }
    return repeated;
}

bool walkGameWords(const std::vector<DictionaryRecord>& records, GameWordVisitor& visitor, std::string& problem,
                   std::uint64_t stepLimit) {
    problem.clear();
    // Must come first, since RunWalkBounds and repeatedCodes subtract 2 from the count. Exactly 3
    // records pass here, but the walk then fails at record 1, which is already a closing record.
    if (records.size() < 3) {
        problem = "fewer than 3 records";
        return false;
    }
    GameWalk walk{records, visitor, problem, RunWalkBounds(records.size(), stepLimit), repeatedCodes(records), {}, {}, 0, false, {}};
    if (!visitor.prunes) walk.barren.assign(records.size(), 0);
    return walk.run(1);
}

bool forEachDictionaryWord(const std::vector<DictionaryRecord>& records, const std::function<void(std::string_view)>& visit,
                           std::string& problem, std::size_t wordLimit, std::uint64_t stepLimit) {
    Listing listing(visit, wordLimit);
    if (!walkGameWords(records, listing, problem, stepLimit)) return false;
    if (!listing.over) return true;
    problem = "more than " + std::to_string(wordLimit) + " words";
    return false;
}

bool RunWalkBounds::enterRun(std::size_t depth, std::size_t start, std::string& problem) const {
    // depth counts the letters before the run, so 14 leaves room for a fifteenth. The bound also
    // keeps the index into levels and the shift for barren in range.
    if (depth < longestWord) return true;
    problem = "a path deeper than 15 letters at record " + std::to_string(start) + " (or a loop)";
    return false;
}

bool RunWalkBounds::enterRecord(std::size_t position, std::string& problem) {
    if (position == 0 || position >= end_) {
        problem = "a run leaves the records at " + std::to_string(position);
        return false;
    }
    // Counts over the whole walk, so a shared run adds its records each time it is walked.
    if (++steps_ > stepLimit_) {
        problem = "more than " + std::to_string(stepLimit_) + " records on the way";
        return false;
    }
    return true;
}

bool listDictionaryWords(const std::vector<DictionaryRecord>& records, std::vector<std::string>& words, std::string& problem,
                         std::size_t wordLimit) {
    words.clear();
    // On failure, words keeps what was found before the walk ended.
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

    // Record 1 starts a run, and so does each record after a last sibling: with last siblings at 1
    // and 3, the starts are 1, 2 and 4.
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
        // The count includes problems from the earlier passes, so a long list may leave later
        // child positions unreported.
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

// Reading a dictionary back as the game does: from record 1, run by run. Used
// to confirm that a dictionary holds exactly the words it should and that
// its layout is one the game can walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stages/dictionary_file.h"

// Words as the game sees them: one byte per letter code (1 to 37, 0 for a
// letter without a code), each once, though the file may hold one in several
// paths (members of a run with the same letter code, such as two letters
// without a code, are one letter to the game). False, with the reason in
// problem, when the walk leaves the records, nests deeper than 15 letters
// (or loops), or would list more than wordLimit words.
bool listDictionaryWords(const std::vector<DictionaryRecord>& records, std::vector<std::string>& words, std::string& problem,
                         std::size_t wordLimit = 100'000'000);

// The same walk handing each word to visit, in the order of the file (the
// letters after one prefix in the order the file first holds them). Also
// stops after visiting stepLimit records, so that a crafted graph with a
// vast number of paths cannot hold it up.
bool forEachDictionaryWord(const std::vector<DictionaryRecord>& records, const std::function<void(std::string_view)>& visit,
                           std::string& problem, std::size_t wordLimit = 100'000'000,
                           std::uint64_t stepLimit = 2'000'000'000);

// What a walk of the game's words asks of its user.
class GameWordVisitor {
public:
    // Before the letter after prefix: false leaves out it and every word
    // through it. A visitor that leaves letters out says so in prunes, so
    // that the walk never takes a branch it left for one without words.
    virtual bool enter(std::string_view prefix, int code) {
        (void)prefix;
        (void)code;
        return true;
    }
    // After the letter's words, when enter took it.
    virtual void leave(int code) { (void)code; }
    // A word, as letter codes; false ends the walk.
    virtual bool word(std::string_view codes) = 0;
    bool prunes = false;

protected:
    ~GameWordVisitor() = default;
};

// Per position, whether the run from there to its end holds a letter code
// twice: there the game sees fewer letters than the file holds. For at least
// 3 records.
std::vector<unsigned char> repeatedCodes(const std::vector<DictionaryRecord>& records);

// The game's words, each once, in the order of the file, from record 1.
// False, with the reason, when the walk crosses RunWalkBounds.
bool walkGameWords(const std::vector<DictionaryRecord>& records, GameWordVisitor& visitor, std::string& problem,
                   std::uint64_t stepLimit = 2'000'000'000);

// The bounds every walk of the runs keeps, with the reason when it crosses
// one: no deeper than 15 letters (which also ends a loop), no record outside
// the file, no more than stepLimit records in all. For at least 3 records.
class RunWalkBounds {
public:
    RunWalkBounds(std::size_t recordCount, std::uint64_t stepLimit) : end_(recordCount - 2), stepLimit_(stepLimit) {}
    // Before the run at start, under a prefix of depth letters.
    bool enterRun(std::size_t depth, std::size_t start, std::string& problem) const;
    // Before each record of a run.
    bool enterRecord(std::size_t position, std::string& problem);

private:
    std::size_t end_;  // first of the two closing zero records
    std::uint64_t stepLimit_;
    std::uint64_t steps_ = 0;
};

struct ShapeRules {
    // A child position may name a record inside a run, whose tail from there
    // is the child list: the layout that `--minimal` writes. Off, such a
    // position is reported as not the start of a run.
    bool allowTailPositions = false;
};

// What is wrong with the layout, in words; empty when it is well formed:
// record 0 the sentinel, the last two records zero, every child position the
// start of a run inside the file (or, with allowTailPositions, any record
// inside the file), every run ended by one last-sibling record. Cycles are
// not looked for here; describeDictionary finds them.
std::vector<std::string> checkDictionaryShape(const std::vector<DictionaryRecord>& records, ShapeRules rules = {});

// A word of the list as the game sees it: each byte replaced by its letter code.
std::string gameWord(const std::string& bytes);

// The Windows-1250 bytes of a game word. Code 0 stands for every byte
// without a letter code, so it has no byte of its own: it is written as
// unknownLetter, '?' by default, which itself has code 0, so that the
// output read as a list gives the same game words again.
constexpr char unknownLetter = '?';
std::string wordOfGameWord(std::string_view codes);

#include "check/word_search.h"

#include <array>

#include "check/dictionary_reader.h"
#include "graph/letter_code.h"
#include "graph/word_table.h"

namespace {

constexpr char blankByte = '?';
constexpr char runByte = '*';

// Hands every byte of a pattern or a rack to take, which answers false for a
// byte it has no use for; an empty one and such a byte are refused.
template <class Take>
bool takeEachByte(std::string_view bytes, const char* what, std::string& problem, Take take) {
    if (bytes.empty()) {
        problem = std::string("the ") + what + " is empty";
        return false;
    }
    for (unsigned char byte : bytes) {
        if (!take(byte)) {
            problem = std::string("the ") + what + " holds '" + static_cast<char>(byte) +
                      "', which is not a letter of the game";
            return false;
        }
    }
    return true;
}

// The pattern positions a walk can stand at, one bit each: a word of at most
// 15 letters meets at most 15 letter items and 16 runs between them.
using PatternStates = std::uint64_t;

struct Search final : GameWordVisitor {
    const std::function<bool(std::string_view)>& visit;
    const std::vector<int>* pattern;  // null: every word fits
    std::optional<Rack> rack;
    // By depth: the pattern positions before the letter there, and whether
    // that letter took a blank.
    std::array<PatternStates, longestWord + 1> states{};
    std::array<bool, longestWord + 1> usedBlank{};
    std::size_t depth = 0;  // letters entered and not yet left

    Search(const std::function<bool(std::string_view)>& visit, const std::vector<int>* pattern, const std::optional<Rack>& rack)
        : visit(visit), pattern(pattern), rack(rack) {
        prunes = pattern || rack;
        if (pattern) states[0] = withEmptyRuns(1);
    }

    PatternStates withEmptyRuns(PatternStates states) const {
        for (std::size_t item = 0; item < pattern->size(); ++item)
            if ((states >> item & 1) && (*pattern)[item] == WordPattern::anyRun) states |= PatternStates{1} << (item + 1);
        return states;
    }

    PatternStates after(PatternStates states, int code) const {
        PatternStates next = 0;
        for (std::size_t item = 0; item < pattern->size(); ++item) {
            if (!(states >> item & 1)) continue;
            int wanted = (*pattern)[item];
            if (wanted == WordPattern::anyRun)
                next |= PatternStates{1} << item;
            else if (wanted == WordPattern::anyLetter || wanted == code)
                next |= PatternStates{1} << (item + 1);
        }
        return withEmptyRuns(next);
    }

    bool complete(PatternStates states) const { return !pattern || (states >> pattern->size() & 1); }

    // Takes the letter from the rack, its own tile before a blank; false
    // when neither is left.
    bool take(int code, bool& usedBlank) {
        if (!rack) return true;
        if (code == 0) return false;
        usedBlank = rack->letters[code] == 0;
        if (!usedBlank) {
            --rack->letters[code];
            return true;
        }
        if (rack->blanks == 0) return false;
        --rack->blanks;
        return true;
    }

    void giveBack(int code, bool usedBlank) {
        if (!rack) return;
        if (usedBlank)
            ++rack->blanks;
        else
            ++rack->letters[code];
    }

    bool enter(std::string_view prefix, int code) override {
        const std::size_t depth = prefix.size();
        const PatternStates next = pattern ? after(states[depth], code) : 0;
        if (pattern && next == 0) return false;
        bool blank = false;
        if (!take(code, blank)) return false;
        states[depth + 1] = next;
        usedBlank[depth] = blank;
        this->depth = depth + 1;
        return true;
    }

    void leave(int code) override { giveBack(code, usedBlank[--depth]); }

    bool word(std::string_view codes) override { return !complete(states[codes.size()]) || visit(codes); }
};

}  // namespace

std::optional<WordPattern> parseWordPattern(std::string_view bytes, std::string& problem) {
    WordPattern pattern;
    const bool read = takeEachByte(bytes, "pattern", problem, [&pattern](unsigned char byte) {
        if (byte == runByte) {
            if (pattern.items.empty() || pattern.items.back() != WordPattern::anyRun) pattern.items.push_back(WordPattern::anyRun);
        } else if (byte == blankByte) {
            pattern.items.push_back(WordPattern::anyLetter);
        } else if (letterCode(byte) != 0) {
            pattern.items.push_back(letterCode(byte));
        } else {
            return false;
        }
        return true;
    });
    if (!read) return std::nullopt;
    return pattern;
}

std::optional<Rack> parseRack(std::string_view bytes, std::string& problem) {
    Rack rack;
    const bool read = takeEachByte(bytes, "rack", problem, [&rack](unsigned char byte) {
        if (byte == blankByte) {
            ++rack.blanks;
        } else if (letterCode(byte) != 0) {
            // More tiles of one letter than a word has letters change nothing.
            std::uint8_t& count = rack.letters[letterCode(byte)];
            if (count < longestWord) ++count;
        } else {
            return false;
        }
        return true;
    });
    if (!read) return std::nullopt;
    return rack;
}

bool forEachFittingWord(const std::vector<DictionaryRecord>& records, const WordQuery& query,
                        const std::function<bool(std::string_view)>& visit, std::string& problem, std::uint64_t stepLimit) {
    problem.clear();
    if (records.size() < 3) {
        problem = "fewer than 3 records";
        return false;
    }
    const std::vector<int>* pattern = query.pattern ? &query.pattern->items : nullptr;
    if (pattern) {
        std::size_t letters = 0;
        for (int item : *pattern) letters += item != WordPattern::anyRun;
        if (letters > longestWord) return true;  // longer than any word; its states would not fit either
    }
    Search search(visit, pattern, query.rack);
    return walkGameWords(records, search, problem, stepLimit);
}

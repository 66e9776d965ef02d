// Which words of a dictionary fit a pattern, or can be laid from a rack of
// letters: the dictionary walked as the game reads it (from record 1, run by
// run), every branch left as soon as no word below it can fit. Letters are
// compared as the game sees them, by letter code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stages/dictionary_file.h"

// A pattern over letter codes: '?' one letter, '*' any run of letters (none
// included), any other byte a letter of the game standing for itself.
struct WordPattern {
    static constexpr int anyLetter = -1;
    static constexpr int anyRun = -2;
    std::vector<int> items;  // letter codes 1 to 37, anyLetter or anyRun; no two runs side by side
};

// Letters to lay a word from, each at most as often as given; a '?' is a
// blank that stands for any letter of the game.
struct Rack {
    std::array<std::uint8_t, 38> letters{};  // by letter code; code 0 stays 0
    std::size_t blanks = 0;
};

// From Windows-1250 bytes. Nothing, with the reason in problem (which quotes
// the byte as it stands), for an empty text or a byte that is not a letter of
// the game (its letter code is 0).
std::optional<WordPattern> parseWordPattern(std::string_view bytes, std::string& problem);
std::optional<Rack> parseRack(std::string_view bytes, std::string& problem);

struct WordQuery {
    std::optional<WordPattern> pattern;  // none: every word
    std::optional<Rack> rack;            // none: no limit on the letters
};

// Hands each word that fits the query (letter codes) to visit, in the order
// of the file, until visit returns false. A '?' or '*' of the pattern also
// matches code 0, which a rack cannot lay. False, with the reason in
// problem, when the walk leaves the records, nests deeper than 15 letters
// (or loops), or would pass more than stepLimit records.
bool forEachFittingWord(const std::vector<DictionaryRecord>& records, const WordQuery& query,
                        const std::function<bool(std::string_view)>& visit, std::string& problem,
                        std::uint64_t stepLimit = 2'000'000'000);

// Reproducible random words for the generated lists: the same seed gives the
// same list on every platform.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class RandomWords {
public:
    explicit RandomWords(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }
    char pick(const std::string& from) { return from[below(static_cast<std::uint32_t>(from.size()))]; }
    std::string word(const std::string& alphabet, std::size_t length) {
        std::string made;
        while (made.size() < length) made.push_back(pick(alphabet));
        return made;
    }

private:
    std::mt19937 engine_;
};

// Every byte but the line feed and the carriage return (which a line end may
// swallow), the NUL included.
std::string allListBytes();

// Bytes that have no letter code: upper-case letters other than X, Y, Z,
// 'v', digits, punctuation, the bytes above 0x7F without a code.
std::string bytesWithoutACode();

// Words made of one prefix of prefixLength letters out of alphabet, each
// prefix followed by every letter of one suffix set picked at random; a
// prefix is itself a word with the chance wordEndPercent and left out with
// dropPercent.
std::vector<std::string> shapedWords(std::uint32_t seed, const std::string& alphabet, std::size_t prefixLength,
                                     const std::vector<std::string>& suffixSets, std::uint32_t wordEndPercent,
                                     std::uint32_t dropPercent);

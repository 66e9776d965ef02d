/*
 * Makes byte alphabets and seeded word lists, with shapedWords walking through the prefixes in a
 * fixed order while random draws decide which ones stay and how they end.
 */
#include "random_words.h"

#include "graph/letter_code.h"

std::string allListBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\n' && byte != '\r') bytes.push_back(static_cast<char>(byte));
    return bytes;
}

std::string bytesWithoutACode() {
    std::string bytes;
    // The zero byte is left out too, since it ends a word for the trie.
    for (unsigned char byte : allListBytes())
        if (letterCode(byte) == 0 && byte != 0) bytes.push_back(static_cast<char>(byte));
    return bytes;
}

std::vector<std::string> shapedWords(std::uint32_t seed, const std::string& alphabet, std::size_t prefixLength,
                                     const std::vector<std::string>& suffixSets, std::uint32_t wordEndPercent,
                                     std::uint32_t dropPercent) {
    RandomWords random(seed);
    std::vector<std::string> words;
    std::vector<std::size_t> digits(prefixLength, 0);
    for (;;) {
        std::string prefix;
        for (std::size_t digit : digits) prefix.push_back(alphabet[digit]);
        if (!random.chance(dropPercent)) {
            if (random.chance(wordEndPercent)) words.push_back(prefix);
            for (char last : suffixSets[random.below(static_cast<std::uint32_t>(suffixSets.size()))]) words.push_back(prefix + last);
        }
        // Counts like an odometer, last place fastest: alphabet "ab" with length 2 gives aa, ab,
        // ba, bb. After ab the last digit wraps to 0 and the first moves on; once all digits wrap,
        // at is 0 and the loop ends. Length 0 gives the empty prefix once.
        std::size_t at = prefixLength;
        while (at > 0 && ++digits[at - 1] == alphabet.size()) digits[--at] = 0;
        if (at == 0) break;
    }
    return words;
}

/*
 * Splits a list held in memory, writes words back and judges them by the letters the trie would
 * store. Splitting and the UTF-8 test share forEachListWord, so they agree on where a word ends.
 */
#include "filter/word_list.h"

#include "filter/list_encoding.h"
#include "graph/letter_code.h"
#include "graph/word_table.h"

WordListLines splitWordList(std::string_view text) {
    WordListLines lines;
    forEachListWord(text, [&](std::string_view word) { lines.words.push_back(word); });
    return lines;
}

void appendWordLine(std::string& list, std::string_view word) {
    list.append(word);
    if (!word.empty() && word.back() == '\r') list.push_back('\r');
    list.push_back('\n');
}

std::string_view trieLetters(std::string_view word) {
    // Static, since the returned view may point here after the call.
    static constexpr char nul[1] = {'\0'};
    std::string_view letters = word.substr(0, word.find('\0'));
    return letters.empty() ? std::string_view(nul, 1) : letters;
}

// The letters of trieLetters, walked once: a list's millions of words pass here.
bool isPlayableWord(std::string_view word) {
    // Either word is stored as the single letter NUL, whose code is 0.
    if (word.empty() || word[0] == '\0') return false;
    for (unsigned char letter : word) {
        if (letter == '\0') break;
        if (letterCode(letter) == 0) return false;
    }
    return true;
}

bool looksLikeUtf8List(std::string_view list) {
    bool unplayable = false;
    forEachListWord(list, [&](std::string_view word) { unplayable = unplayable || (word.size() <= longestWord && !isPlayableWord(word)); });
    // A list without an unplayable word of at most 15 bytes gives false unchecked.
    return unplayable && looksLikeUtf8(list);
}

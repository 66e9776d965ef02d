// A word list read the way stage 1 reads it: a word ends at each line feed,
// a carriage return right before a line feed or at the very end is dropped,
// and a last line without a line feed is a word too. Works on the list's
// bytes in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct WordListLines {
    std::vector<std::string_view> words;  // views into the list's text
};

WordListLines splitWordList(std::string_view text);

// Calls visit(word) for every word of text in order, as splitWordList finds them.
template <class Visit>
void forEachListWord(std::string_view text, Visit visit) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;
        std::size_t wordEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        visit(text.substr(start, wordEnd - start));
        start = end + 1;
    }
    if (start < text.size()) visit(text.substr(start, text.size() - start - (text.back() == '\r' ? 1 : 0)));
}

// Appends one word and its line end so that stage 1 reads back exactly that
// word: a word that itself ends in a carriage return gets one more before
// the line feed, since stage 1 drops the one right before it.
void appendWordLine(std::string& list, std::string_view word);

// The letters the trie stores for a word: the bytes before the first NUL; an
// empty word is the one letter NUL.
std::string_view trieLetters(std::string_view word);

// True when every letter the trie stores has a letter code, so the game can
// play the word.
bool isPlayableWord(std::string_view word);

// True when a list read as Windows-1250 holds a word the game cannot play
// and all of it reads as UTF-8: it was most likely meant to be read as UTF-8.
bool looksLikeUtf8List(std::string_view list);

// The hint for such a list, in the log of slo and of the window.
inline constexpr const char* utf8ListHint = "The list looks like UTF-8: to read it as such, use --encoding utf-8.";

// First half of stage 1: the word list into the WordTable, then every word
// into a letter trie in the NodeStore. The trie fixes the node numbering and
// the sibling order that all later files carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Reads pathText and builds the trie. 0 when built; 1 when the list could not
// be opened or read ("ZLE OTWARTY") or memory ran out ("ZA MALO PAMIECI").
int buildTrie();

class WordListSplitter;

// For a caller that reports on the list before stage 1's log: report is
// called once the list is split, with the bytes still in place and before
// any line of the log, with the split's counts, or with nullptr when the
// split stopped short (memory ran out) and counted only part of the list.
struct ListReport {
    std::size_t examples = 0;  // unplayable words kept as examples
    std::function<void(const WordListSplitter*)> report;
};

// buildTrie for a list whose bytes are in memory, as the file holds them:
// the same words, trie and log. The bytes are given back once read.
int buildTrieFromList(std::string&& bytes, const ListReport* listReport = nullptr);

// Appends one chunk of the list to the WordTable, ending a word at each line
// feed. A word of more than 15 bytes is counted in skippedLongWords instead.
// False when memory for the table ran out.
bool splitChunk(const char* bytes, long length);

// The last node of the longest prefix of word the trie holds (0 when not even
// its first letter is there); matchedLength gets the length of that prefix.
std::uint32_t findPrefix(const char* word, std::uint32_t& matchedLength);

// Inserts one NUL-terminated word. False when the store could not grow.
// buildTrie inserts through a builder of its own, which starts each walk
// where the word before parts from this one: the same trie, sooner.
bool insertWord(const char* word);

// First half of stage 1: the word list into the WordTable, then every word
// into a letter trie in the NodeStore. The trie fixes the node numbering and
// the sibling order that all later files carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "graph/node_store.h"
#include "graph/word_table.h"
#include "log/conversion_log.h"

// Reads the list at listPath into words and builds their trie in store. 0
// when built; 1 when the list could not be opened or read ("ZLE OTWARTY") or
// memory ran out ("ZA MALO PAMIECI").
int buildTrie(const char* listPath, WordTable& words, NodeStore& store, const ConversionLog& log);

class WordListSplitter;

// For a caller that reports on the list before stage 1's log: report is
// called once the list is split, with the bytes still in place and before
// any line of the log, with the split's counts, or with nullptr when the
// split stopped short (memory ran out) and counted only part of the list.
struct ListReport {
    std::size_t examples = 0;  // unplayable words kept as examples
    std::function<void(const WordListSplitter*)> report;
};

// A list read in pieces: the bytes of its file, or of a conversion of them.
class ListPieces {
public:
    virtual ~ListPieces() = default;
    // Up to size bytes of the list; 0 at its end or after a failure.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // The list could not be read; the error log has told why.
    virtual bool failed() const = 0;
    // The list was refused by what gives its pieces, which tells why: stage 1
    // then stops without a line of its log.
    virtual bool refused() const { return false; }
};

// buildTrie for a list read from pieces, with its report as for
// buildTrieFromList: the same words, trie and log as from its file.
int buildTrieFromPieces(ListPieces& list, WordTable& words, NodeStore& store, const ConversionLog& log,
                        const ListReport* listReport = nullptr);

// buildTrie for a list whose bytes are in memory, as the file holds them:
// the same words, trie and log. The bytes are given back once read.
int buildTrieFromList(std::string&& bytes, WordTable& words, NodeStore& store, const ConversionLog& log,
                      const ListReport* listReport = nullptr);

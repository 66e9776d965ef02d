// Dictionaries made the way slo makes them, for the tests that read them back.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graph/node_store.h"
#include "minimize/compact_graph.h"
#include "stages/dictionary_file.h"

// The records stages 1 to 3 write for a list (the list's text as it stands
// in the file). Fails the test when a stage fails.
std::vector<DictionaryRecord> dictionaryByStages(const std::string& listText);

// The trie stage 1 builds of the list. Fails the test when it is not built.
NodeStore trieOf(const std::string& listText);

// A record as the file stores it.
DictionaryRecord record(int code, bool last, bool wordEnd, std::uint32_t child);

// The records a compact layout is written as.
std::vector<DictionaryRecord> recordsOf(const std::vector<CompactNode>& nodes);

// A list of count random words of 1 to maxLength bytes drawn from letters,
// one a line.
std::string randomList(std::mt19937& random, std::size_t count, const std::string& letters, std::size_t maxLength);

// Letter-code strings.
std::string codes(std::initializer_list<int> all);

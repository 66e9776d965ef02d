// Reading a dictionary back as the game does: from record 1, run by run. Used
// to confirm that a dictionary holds exactly the words it should and that
// its layout is one the game can walk.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "stages/dictionary_file.h"

// Words as the game sees them: one byte per letter code (1 to 37, 0 for a
// letter without a code). False, with the reason in problem, when the walk
// leaves the records, nests deeper than 15 letters (or loops), or would list
// more than wordLimit words.
bool listDictionaryWords(const std::vector<DictionaryRecord>& records, std::vector<std::string>& words, std::string& problem,
                         std::size_t wordLimit = 100'000'000);

// What is wrong with the layout, in words; empty when it is well formed:
// record 0 the sentinel, the last two records zero, every child position the
// start of a run inside the file, every run ended by one last-sibling record.
std::vector<std::string> checkDictionaryShape(const std::vector<DictionaryRecord>& records);

// A word of the list as the game sees it: each byte replaced by its letter code.
std::string gameWord(const std::string& bytes);

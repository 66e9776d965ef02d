// What every fuzz target needs: a folder of its own for the files the stages
// read and write, the logs captured, and the checks that must hold for any
// input. A failed check prints what was wrong and aborts, which the fuzzer
// reports as a crash with the input that caused it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "log/conversion_log.h"

using Bytes = std::vector<unsigned char>;

// Makes the work buffers, the folder and the log sinks once per process, and
// clears the captured logs for the next input.
void startInput();

// The log every run of the target reports to: captured for messageLog and
// errorLog, with a clock that stands still.
const ConversionLog& fuzzLog();

// A path in the process's own folder.
std::string fuzzPath(const char* name);

Bytes readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const unsigned char* data, std::size_t size);
inline void writeFileBytes(const std::string& path, const Bytes& bytes) { writeFileBytes(path, bytes.data(), bytes.size()); }

// What the stages wrote to the message log and to the error log since startInput.
const std::string& messageLog();
const std::string& errorLog();

// Prints the message, both logs, and aborts.
[[noreturn]] void failCheck(const std::string& what);
inline void check(bool condition, const std::string& what) {
    if (!condition) failCheck(what);
}

// Content put into an output file before a stage runs, so that a refusal can
// be seen to leave it alone.
const Bytes& oldOutput();

// The folder holds exactly these files: no new file left behind.
void checkFolderHolds(const std::vector<std::string>& names);

// A stage that refused ends its log with one of the refusal lines.
void checkRefusalLogged();

// The completed lines of a word list as stage 1 reads them: split at LF, a CR
// right before an LF dropped, an unfinished last line left out.
std::vector<std::string> wordsOfList(const unsigned char* data, std::size_t size);

// The words of the dictionary file at path as the game sees them, sorted and
// unique (two empty lines, or v and V, are one word to the game);
// aborts when the file cannot be read, is not well formed or cannot be walked.
// With sharedTails, a child position may name a record inside a run.
std::vector<std::string> confirmedDictionaryWords(const std::string& path, bool sharedTails = false);

// Aborts, naming the words that differ, unless found equals expected.
void checkSameWords(const std::vector<std::string>& found, const std::vector<std::string>& expected, const std::string& what);

// The words of a graph file's trie in letter codes, sorted and unique, read
// straight from its bytes; only for a file the stages accepted.
std::vector<std::string> graphFileWords(const Bytes& graph);

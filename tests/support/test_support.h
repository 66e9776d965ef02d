// What most core tests need: the message and error logs captured as text, a
// clock that stands still, a folder of their own, and files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "log/refusal.h"
#include "stages/stages.h"
#include "stages/window_paths.h"

using Bytes = std::vector<unsigned char>;

// A conversion's log that captures the message and error logs and the
// refusals, with a clock that stands still. The captured texts are the
// Windows-1250 bytes the core wrote.
class CapturedLogs {
public:
    CapturedLogs();
    CapturedLogs(const CapturedLogs&) = delete;
    CapturedLogs& operator=(const CapturedLogs&) = delete;
    const ConversionLog& log() const { return log_; }
    operator const ConversionLog&() const { return log_; }
    const std::string& messages() const { return messages_; }
    const std::string& errors() const { return errors_; }
    // The refusals reported, in order.
    const std::vector<Refusal>& refusals() const { return refusals_; }
    void clear();

private:
    std::string messages_;
    std::string errors_;
    std::vector<Refusal> refusals_;
    ConversionLog log_;
};

// A fresh folder, removed with what it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

Bytes readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);
void writeText(const std::filesystem::path& file, const std::string& text);
bool fileExists(const std::filesystem::path& file);
std::vector<std::string> namesIn(const std::filesystem::path& folder);  // sorted

// One record of a graph file written by hand, and the file of such records.
struct GraphRecord {
    std::uint32_t nextSibling;
    std::uint32_t firstChild;
    bool isWordEnd;
    unsigned char letter;
};
Bytes graphFileBytes(const std::vector<GraphRecord>& records);

// Makes sure the window's path buffers exist and fills all four.
void setAllPaths(const std::filesystem::path& words, const std::filesystem::path& graph, const std::filesystem::path& order,
                 const std::filesystem::path& dictionary);

// The stage runs on the files named in the window's path buffers, as its
// buttons start them.
inline int runStage1(const ConversionLog& log) { return runStage1(windowPaths(), log); }
inline int runStage2(const ConversionLog& log) { return runStage2(windowPaths(), log); }
inline int runStage3(const ConversionLog& log) { return runStage3(windowPaths(), log); }

// Windows-1250 bytes of a UTF-8 text, for expected logs with Polish letters.
std::string cp1250(const std::string& utf8);

// A text made of lines, each followed by "\n".
std::string lines(std::initializer_list<std::string> all);

// Bytes from a compact hex string such as "00 00 01 80".
Bytes hex(const std::string& text);

// The words a dictionary file holds, as letter-code strings, sorted; fails
// the test when the file cannot be read or walked.
std::vector<std::string> dictionaryWordsOf(const std::filesystem::path& dictionary);

// A word list's words as the game sees them (letter codes), without words
// longer than 15 bytes, sorted and without duplicates.
std::vector<std::string> gameWordsOf(const std::vector<std::string>& words);

// The system's reason as error reports give it: " (error N: reason)".
std::string systemReason(int error);

// The source tree, for shipped files such as the sample list.
std::filesystem::path sourcePath(const std::string& relative);

/*
 * Supplies tests with captured logs, a private folder, file contents as bytes, and two ways to
 * obtain a sorted word list. dictionaryWordsOf reads the words back from a finished dictionary,
 * while gameWordsOf derives them from the source words, so the two can be compared directly.
 * CapturedLogs passes itself to the core as a log whose callbacks append to its own members.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "check/dictionary_reader.h"
#include "stages/window_paths.h"
#include "stages/dictionary_file.h"
#include "stages/signed_big_endian32.h"
#include "text/windows1250.h"

namespace {
// Two readings are always equal, so each measured duration is 0 and the logged text is repeatable.
long frozenClock() { return 1000; }
}  // namespace

// The callbacks hold this object's address, so it must stay in place while its log is in use.
// Messages are joined exactly as they arrive, whereas each error gets a line feed.
CapturedLogs::CapturedLogs()
    : log_{.messages = [this](std::string_view text) { messages_.append(text); },
           .errors =
               [this](std::string_view text) {
                   errors_.append(text);
                   errors_.push_back('\n');
               },
           .refusals = [this](const Refusal& refusal) { refusals_.push_back(refusal); },
           .clock = frozenClock} {}

void CapturedLogs::clear() {
    messages_.clear();
    errors_.clear();
    refusals_.clear();
}

// create_directory returns false when the name is taken, and another random name is tried; after
// 101 taken names it throws. Other failures throw at once.
TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        path_ = std::filesystem::temp_directory_path() / ("slo-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(path_)) break;
        if (attempt == 100) throw std::runtime_error("no new folder in " + path_.parent_path().string());
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

// Owner rights are added back first, because a test may have taken them from the folder and the
// removal would then fail. The error_code overloads keep these calls from reporting failures by
// exception in a destructor.
TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps "\n" a single byte on Windows too, so the tests control the line ends exactly.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

bool fileExists(const std::filesystem::path& file) { return std::filesystem::exists(file); }

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no set order.
    std::sort(names.begin(), names.end());
    return names;
}

// Each record takes 10 bytes: four for each link, one for the end mark, one for the letter. Three
// records make 30.
Bytes graphFileBytes(const std::vector<GraphRecord>& records) {
    Bytes bytes;
    for (const GraphRecord& record : records) {
        unsigned char number[4];
        encodeSignedBigEndian32(record.nextSibling, number);
        bytes.insert(bytes.end(), number, number + 4);
        encodeSignedBigEndian32(record.firstChild, number);
        bytes.insert(bytes.end(), number, number + 4);
        bytes.push_back(record.isWordEnd ? 'T' : 'N');
        bytes.push_back(record.letter);
    }
    return bytes;
}


// An assertion that fails returns from here at once and leaves the later paths as they were. The
// buffers come first because setPath fills them.
void setAllPaths(const std::filesystem::path& words, const std::filesystem::path& graph, const std::filesystem::path& order,
                 const std::filesystem::path& dictionary) {
    ASSERT_TRUE(allocateWorkBuffers());
    const ConversionLog quiet;
    ASSERT_TRUE(setPath(pathText, words.string(), quiet));
    ASSERT_TRUE(setPath(pathGraph, graph.string(), quiet));
    ASSERT_TRUE(setPath(pathOrder, order.string(), quiet));
    ASSERT_TRUE(setPath(pathDictionary, dictionary.string(), quiet));
}

std::string cp1250(const std::string& utf8) { return windows1250(utf8.c_str()); }

std::string lines(std::initializer_list<std::string> all) {
    std::string text;
    for (const std::string& line : all) text += line + "\n";
    return text;
}

// Each group between blanks makes one byte: "00 1F" gives 0 and 31. An unspaced "0180" is one
// group, of which only the low byte 0x80 is kept.
Bytes hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<unsigned char>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

std::vector<std::string> dictionaryWordsOf(const std::filesystem::path& dictionary) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    std::vector<std::string> words;
    EXPECT_TRUE(readDictionaryFile(dictionary.string().c_str(), records, trailing, ConversionLog{})) << dictionary;
    EXPECT_EQ(trailing, 0u);
    std::vector<std::string> problems = checkDictionaryShape(records);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::string problem;
    EXPECT_TRUE(listDictionaryWords(records, words, problem)) << problem;
    // Duplicates stay in, so a word the dictionary yields twice shows up against the list from
    // gameWordsOf.
    std::sort(words.begin(), words.end());
    return words;
}

std::vector<std::string> gameWordsOf(const std::vector<std::string>& words) {
    std::vector<std::string> game;
    // The length is tested before the cut at the NUL: a 16-byte word with a NUL at index 3 is
    // dropped, not shortened to 3 letters.
    for (const std::string& word : words)
        if (word.size() <= 15) {
            // The trie ends a word at a NUL byte; an empty line is one letter, the NUL.
            std::string cut = word.substr(0, word.find('\0'));
            game.push_back(cut.empty() ? std::string(1, '\0') : gameWord(cut));
        }
    std::sort(game.begin(), game.end());
    // unique removes only neighbours, so it relies on the sort; it works on the converted words,
    // so spellings with equal codes become one.
    game.erase(std::unique(game.begin(), game.end()), game.end());
    return game;
}

std::filesystem::path sourcePath(const std::string& relative) { return std::filesystem::path(SLO_SOURCE_DIR) / relative; }

std::string systemReason(int error) { return " (error " + std::to_string(error) + ": " + std::strerror(error) + ")"; }

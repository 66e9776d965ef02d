/*
 * Gives the fuzz targets a temporary folder, captured logs and checks that abort on the first
 * broken rule. startInput has to run first, because fuzzPath builds on the folder it makes. The
 * folder lasts for the process, while the two log strings are emptied at each call; fuzzLog's
 * sinks append to them, checkRefusalLogged examines the messages and failCheck prints both. Words
 * read from a dictionary or straight from a graph file come out as sorted, unique letter codes,
 * the form checkSameWords needs to name differences.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "check/dictionary_reader.h"
#include "graph/letter_code.h"
#include "stages/dictionary_file.h"
#include "stages/signed_big_endian32.h"

namespace {

// Empty until the first startInput, which takes that as the sign that the folder is still to be
// made.
std::string folder;
std::string messages;
std::string errors;

// Two readings are equal, so any time measured with this clock is 0 and does not vary with the
// machine's speed.
long frozenClock() { return 1000; }

// Runs at normal exit. The error_code overload keeps a failed removal from throwing there.
// std::abort skips exit handlers, so the folder stays behind after a failed check.
void removeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Keeps line feeds and 0x20 to 0x7E and escapes the rest, so byte 0xBF shows as \xBF. A zero byte
// becomes \x00 and cannot cut the text short when it is printed with %s.
std::string printable(const std::string& text) {
    std::string shown;
    for (unsigned char byte : text) {
        if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) {
            shown.push_back(static_cast<char>(byte));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace

// Clears the logs but leaves the files in the folder, so a target overwrites what it needs itself.
// It may be called again within one input to forget the log lines of a preparatory step.
void startInput() {
    if (folder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "slo-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real path only after
        // this call.
        if (!::mkdtemp(pattern.data())) failCheck("cannot create a folder");
        folder = pattern;
        std::atexit(removeFolder);
    }
    messages.clear();
    errors.clear();
}

const ConversionLog& fuzzLog() {
    static const ConversionLog log{.messages = [](std::string_view text) { messages.append(text); },
                                   .errors =
                                       [](std::string_view text) {
                                           errors.append(text);
                                           // Error texts are separated here; message texts are
                                           // appended as they come, line feeds included, which
                                           // checkRefusalLogged relies on.
                                           errors.push_back('\n');
                                       },
                                   .clock = frozenClock};
    return log;
}

std::string fuzzPath(const char* name) { return folder + "/" + name; }

Bytes readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    check(in.good(), "cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const unsigned char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the check flushes the buffer, so a write that fails only then is noticed too.
    out.close();
    check(out.good(), "cannot write " + path);
}

const std::string& messageLog() { return messages; }
const std::string& errorLog() { return errors; }

void failCheck(const std::string& what) {
    std::fprintf(stderr, "\nCHECK FAILED: %s\n--- message log ---\n%s\n--- error log ---\n%s\n", what.c_str(),
                 printable(messages).c_str(), printable(errors).c_str());
    std::abort();
}

const Bytes& oldOutput() {
    static const Bytes old = [] {
        std::string text = "an output file from an earlier run\n";
        return Bytes(text.begin(), text.end());
    }();
    return old;
}

void checkFolderHolds(const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::vector<std::string> wanted = names;
    // A directory is listed in no fixed order, so both sides are sorted before they are compared.
    std::sort(found.begin(), found.end());
    std::sort(wanted.begin(), wanted.end());
    if (found != wanted) {
        std::string listing;
        for (const std::string& name : found) listing += " " + name;
        failCheck("the folder holds:" + listing);
    }
}

// Accepts a refusal line that is the whole log or that follows a line feed at its end. The leading
// line feed makes it a full line: "x\nBRAK SLOW\n" passes, "xBRAK SLOW\n" does not.
void checkRefusalLogged() {
    static const char* const refusals[] = {"ZLE OTWARTY",       "ZLY PLIK DAWGA", "ZLY PLIK SASIADOW", "ZA MALO PAMIECI",
                                           "BRAK SLOW",         "ZA DUZO WEZLOW", "ZLE ZAPISANY",      "ZA DLUGA SCIEZKA"};
    for (const char* refusal : refusals)
        if (messages.size() > 0 && messages == std::string(refusal) + "\n") return;
    for (const char* refusal : refusals) {
        std::string ending = std::string("\n") + refusal + "\n";
        if (messages.size() >= ending.size() && messages.compare(messages.size() - ending.size(), ending.size(), ending) == 0)
            return;
    }
    failCheck("a refusal without a refusal line at the end of the log");
}

// Returns raw bytes, with empty lines kept as empty words. "ab\r\n\ncd\r" gives "ab", "" and "cd":
// one CR is dropped before a line feed and also at the end of the data.
std::vector<std::string> wordsOfList(const unsigned char* data, std::size_t size) {
    std::vector<std::string> words;
    std::string line;
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] != '\n') {
            line.push_back(static_cast<char>(data[at]));
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        words.push_back(line);
        line.clear();
    }
    if (!line.empty()) {  // a last line without a line feed; a CR there ends it as CR LF does
        if (line.back() == '\r') line.pop_back();
        words.push_back(line);
    }
    return words;
}

// The shape is checked before the walk, so a malformed file is reported by its first shape
// problem. Sorting and removing duplicates afterwards gives the order that checkSameWords searches
// in.
std::vector<std::string> confirmedDictionaryWords(const std::string& path, bool sharedTails) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    check(readDictionaryFile(path.c_str(), records, trailing, fuzzLog()), "the dictionary cannot be read back");
    check(trailing == 0, "the dictionary ends in a part of a record");
    std::vector<std::string> problems = checkDictionaryShape(records, ShapeRules{sharedTails});
    check(problems.empty(), problems.empty() ? "" : "the dictionary is not well formed: " + problems.front());
    std::vector<std::string> words;
    std::string problem;
    check(listDictionaryWords(records, words, problem), "the dictionary cannot be walked: " + problem);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

namespace {
// The dots keep codes apart: 1 and 12 give "1.12", while 11 and 2 give "11.2".
std::string codesOf(const std::string& word) {
    std::string shown;
    for (unsigned char code : word) shown += (shown.empty() ? "" : ".") + std::to_string(code);
    return shown;
}
}  // namespace

// Both lists must be sorted, since the missing and extra words are found by binary search.
void checkSameWords(const std::vector<std::string>& found, const std::vector<std::string>& expected, const std::string& what) {
    if (found == expected) return;
    std::string difference;
    for (const std::string& word : expected)
        if (!std::binary_search(found.begin(), found.end(), word)) difference += " missing " + codesOf(word) + ";";
    for (const std::string& word : found)
        if (!std::binary_search(expected.begin(), expected.end(), word)) difference += " extra " + codesOf(word) + ";";
    failCheck(what + ":" + difference);
}

std::vector<std::string> graphFileWords(const Bytes& graph) {
    struct Node {
        std::uint32_t nextSibling;
        std::uint32_t firstChild;
        bool isWordEnd;
        unsigned char letter;
    };
    std::vector<Node> nodes;
    // A node takes 10 bytes: sibling link at 0, child link at 4, word-end mark at 8, letter at 9.
    // Bytes after the last whole node are ignored.
    for (std::size_t at = 0; at + 10 <= graph.size(); at += 10)
        nodes.push_back({decodeSignedBigEndian32(&graph[at]), decodeSignedBigEndian32(&graph[at + 4]), graph[at + 8] == 'T',
                         graph[at + 9]});
    std::vector<std::string> words;
    std::vector<bool> visited(nodes.size(), false);
    std::string prefix;
    // Bounded on its own: a node met twice or a path of more than 15 letters
    // is a graph no stage may have accepted.
    auto walk = [&](auto&& self, std::uint32_t head) -> void {
        // prefix holds the letters above this list, and each node adds one. With 14 the list
        // supplies the 15th letter; with 15 it would supply a 16th, so the check fails.
        check(prefix.size() < 15, "an accepted graph has a path deeper than 15 letters");
        for (std::uint32_t node = head; node != 0; node = nodes[node].nextSibling) {
            // Must come before any use of nodes[node], including the loop's step to the next
            // sibling. The visited mark also ends a cycle of links.
            check(node < nodes.size() && !visited[node], "an accepted graph has a bad link");
            visited[node] = true;
            prefix.push_back(static_cast<char>(letterCode(nodes[node].letter)));
            if (nodes[node].isWordEnd) words.push_back(prefix);
            if (nodes[node].firstChild != 0) self(self, nodes[node].firstChild);
            prefix.pop_back();
        }
    };
    // Link 0 means none, so the walk starts at node 1; a graph with node 0 alone has no words.
    if (nodes.size() > 1) walk(walk, 1);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

#include "graph/trie_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/node_store.h"
#include "graph/word_table.h"
#include "graph/work_buffers.h"
#include "io/file_reader.h"
#include "log/message_log.h"
#include "log/wall_clock.h"

namespace {

bool openWordTooLong = false;

void progressCheck() {
    // A word too long to keep takes no index: the next word shows its own.
    if (openWordTooLong || wordCount % 100000 != 0) return;
    std::snprintf(progressBuffer, scratchBufferSize, "%i)%s\n", static_cast<int>(wordCount), WordTable[wordCount].bytes);
    logText(progressBuffer);
}

bool completeWord() {
    openWordLength = 0;
    if (openWordTooLong) {
        openWordTooLong = false;
        ++skippedLongWords;
        std::memset(WordTable[wordCount].bytes, 0, sizeof(WordSlot));
        return true;
    }
    ++wordCount;
    return prepareOpenSlot();
}

// Lists saved by many editors end without a line feed: the bytes after the
// last one are a word too.
bool completeLastLine() { return (openWordLength == 0 && !openWordTooLong) || completeWord(); }

void appendToOpenWord(const char* bytes, std::size_t length) {
    std::size_t room = longestWord - openWordLength;
    if (length > room) {
        openWordTooLong = true;
        length = room;
    }
    std::memcpy(WordTable[wordCount].bytes + openWordLength, bytes, length);
    openWordLength += static_cast<std::uint32_t>(length);
}

// The walk of findPrefix, resumed after `position` bytes matched with
// `result` as the last matched node.
std::uint32_t walkPrefix(const unsigned char* word, std::uint32_t length, std::uint32_t position,
                         std::uint32_t result, std::uint32_t current, std::uint32_t& matchedLength,
                         std::uint32_t* path) {
    matchedLength = position;
    while (position < length && current != 0) {
        const GraphNode& node = NodeStore[current];
        if (node.letter == word[position]) {
            result = current;
            if (path) path[position] = current;
            ++position;
            ++matchedLength;
            current = node.firstChild;
        } else {
            current = node.nextSibling;
        }
    }
    return result;
}

}  // namespace

bool splitChunk(const char* bytes, long length) {
    if (length <= 0) return true;
    bool ok = true;
    const char* end = bytes + length;
    while (bytes < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
        if (!lineEnd) {
            appendToOpenWord(bytes, end - bytes);
            break;
        }
        appendToOpenWord(bytes, lineEnd - bytes);
        progressCheck();
        ok = completeWord() && ok;
        if (!ok) return false;
        bytes = lineEnd + 1;
    }
    if (end[-1] != '\n') progressCheck();
    return ok;
}

std::uint32_t findPrefix(const char* word, std::uint32_t& matchedLength) {
    matchedLength = 0;
    if (nodeCount == 1) return 0;
    auto bytes = reinterpret_cast<const unsigned char*>(word);
    return walkPrefix(bytes, static_cast<std::uint32_t>(std::strlen(word)), 0, 0, 1, matchedLength, nullptr);
}

namespace {

// Inserts words into the trie in the NodeStore, one builder for one trie
// from its initNodeStore on. Sorted lists share long prefixes, so it keeps
// the path of the word inserted last: most of a word's walk is already known.
class TrieBuilder {
public:
    // False when the store could not grow.
    bool insertWord(const char* text) {
        auto word = reinterpret_cast<const unsigned char*>(text);
        std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
        if (!reserveNodes(std::uint64_t{nodeCount} + length + 1)) return false;
        // A word too long for the path is inserted without it.
        std::uint32_t* path = length <= longestWord ? path_ : nullptr;
        std::uint32_t position = 0;
        std::uint32_t parent = findParent(word, length, position, path);
        if (parent == 0) {
            parent = addRootNode(word[0]);
            position = 1;
            if (path) path[0] = parent;
        }
        for (; position < length; ++position) {
            parent = addChild(parent, word[position]);
            if (path) path[position] = parent;
        }
        NodeStore[parent].isWordEnd = 1;
        pathLength_ = path ? length : 0;
        if (path) std::memcpy(word_, word, length);
        return true;
    }

private:
    // The walk of findPrefix, from where the last word's path parts from this one.
    std::uint32_t findParent(const unsigned char* word, std::uint32_t length, std::uint32_t& matched, std::uint32_t* path) const {
        std::uint32_t known = 0;
        while (known < pathLength_ && known < length && word_[known] == word[known]) ++known;
        if (known > 0) {
            std::uint32_t last = path_[known - 1];
            return walkPrefix(word, length, known, last, NodeStore[last].firstChild, matched, path);
        }
        if (nodeCount == 1) return 0;
        return walkPrefix(word, length, 0, 0, 1, matched, path);
    }

    // A new node in the root list, directly after node 1 (node 1 itself in an empty trie).
    static std::uint32_t addRootNode(unsigned char letter) {
        std::uint32_t created = nodeCount++;
        NodeStore[created].letter = letter;
        if (created != 1) {
            NodeStore[created].nextSibling = NodeStore[1].nextSibling;
            NodeStore[1].nextSibling = created;
        }
        return created;
    }

    // A new child of parent, directly after its first child.
    static std::uint32_t addChild(std::uint32_t parent, unsigned char letter) {
        std::uint32_t created = nodeCount++;
        NodeStore[created].letter = letter;
        GraphNode& above = NodeStore[parent];
        if (above.firstChild == 0) {
            above.firstChild = created;
        } else {
            GraphNode& head = NodeStore[above.firstChild];
            NodeStore[created].nextSibling = head.nextSibling;
            head.nextSibling = created;
        }
        return created;
    }

    std::uint32_t pathLength_ = 0;  // 0 while no path is kept
    unsigned char word_[longestWord];
    std::uint32_t path_[longestWord];
};

}  // namespace

bool insertWord(const char* word) { return TrieBuilder().insertWord(word); }

namespace {

// Feeds the list to splitChunk in 1024-byte chunks, counted on the bytes
// after a CR directly before an LF has been dropped, so that CR LF and LF
// lists give the same chunks, words and log. Reads large blocks underneath.
class ChunkFeeder {
public:
    bool feed(const char* bytes, std::size_t length) {
        std::size_t at = 0;
        if (pendingCarriageReturn_ && length > 0) {
            pendingCarriageReturn_ = false;
            if (bytes[0] != '\n' && !put("\r", 1)) return false;
        }
        while (at < length) {
            auto carriageReturn = static_cast<const char*>(std::memchr(bytes + at, '\r', length - at));
            std::size_t spanEnd = carriageReturn ? static_cast<std::size_t>(carriageReturn - bytes) : length;
            if (!put(bytes + at, spanEnd - at)) return false;
            if (!carriageReturn) break;
            if (spanEnd + 1 == length) {
                pendingCarriageReturn_ = true;
                break;
            }
            if (bytes[spanEnd + 1] != '\n' && !put("\r", 1)) return false;
            at = spanEnd + 1;
        }
        return true;
    }

    bool finish() {
        if (pendingCarriageReturn_ && !put("\r", 1)) return false;
        ++chunks_;
        return splitChunk(readBuffer, static_cast<long>(filled_)) && completeLastLine();
    }

    int chunks() const { return chunks_; }

private:
    bool put(const char* bytes, std::size_t length) {
        while (length > 0) {
            std::size_t part = std::min(length, chunkSize - filled_);
            std::memcpy(readBuffer + filled_, bytes, part);
            filled_ += part;
            bytes += part;
            length -= part;
            if (filled_ < chunkSize) break;
            filled_ = 0;
            ++chunks_;
            if (!splitChunk(readBuffer, chunkSize)) return false;
        }
        return true;
    }

    static constexpr std::size_t chunkSize = 1024;
    std::size_t filled_ = 0;
    int chunks_ = 0;
    bool pendingCarriageReturn_ = false;
};

// The list's bytes into the WordTable, from the file or from memory. 0 when
// read; 1 after "ZLE OTWARTY" or "ZA MALO PAMIECI".
int readWordList(FileReader* list, std::string_view inMemory) {
    if (!resetWordTable()) {
        logLine("ZA MALO PAMIECI");
        return 1;
    }
    openWordTooLong = false;

    long start = wallClockSeconds();
    ChunkFeeder feeder;
    bool stored = true;
    if (list) {
        std::vector<char> block(1 << 20);
        for (;;) {
            std::size_t got = list->read(block.data(), block.size());
            if (got == 0) break;
            if (!feeder.feed(block.data(), got)) {
                stored = false;
                break;
            }
        }
    } else {
        stored = feeder.feed(inMemory.data(), inMemory.size());
    }
    stored = stored && feeder.finish();
    if (list && list->failed()) {
        logLine("ZLE OTWARTY");
        return 1;
    }
    if (!stored) {
        logLine("ZA MALO PAMIECI");
        return 1;
    }
    long end = wallClockSeconds();

    std::snprintf(messageBuffer, scratchBufferSize, "Otwarto w %ld sekund\n", end - start);
    logText(messageBuffer);
    std::snprintf(messageBuffer, scratchBufferSize, "W sumie %d\n", feeder.chunks());
    logText(messageBuffer);
    logText("Ostatnie slowo: ");
    logLine(wordCount > 0 ? WordTable[wordCount - 1].bytes : "");
    logText("Ilosc slow:");
    std::snprintf(messageBuffer, scratchBufferSize, "%ld", static_cast<long>(wordCount));
    logLine(messageBuffer);
    if (skippedLongWords != 0) {
        std::snprintf(messageBuffer, scratchBufferSize, "Pominalem %u slow dluzszych niz 15 znakow", skippedLongWords);
        logLine(messageBuffer);
    }
    return 0;
}

// Slots for the trie of the table's words. Each byte of a word adds at most
// one node (an empty word one), but lists of real words share most of their
// prefixes and take about one node for six bytes: the store starts at a
// third of the bound, at most nodeStoreCapacity, and grows when a list needs
// more.
std::uint32_t nodeStoreEstimate() {
    std::uint64_t bound = 1;
    for (std::uint32_t word = 0; word < wordCount; ++word)
        bound += std::max<std::size_t>(std::strlen(WordTable[word].bytes), 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bound, std::min<std::uint64_t>(bound / 3 + 4096, nodeStoreCapacity)));
}

// Every word of the table into a new trie. 0 when built; 1 after "ZA MALO PAMIECI".
int insertWords() {
    logLine("Robie DAWGA");
    long start = wallClockSeconds();
    if (!initNodeStore(nodeStoreEstimate())) {
        logLine("ZA MALO PAMIECI");
        return 1;
    }
    TrieBuilder builder;
    for (std::uint32_t word = 0; word < wordCount; ++word) {
        if (!builder.insertWord(WordTable[word].bytes)) {
            logLine("ZA MALO PAMIECI");
            return 1;
        }
    }
    long end = wallClockSeconds();

    std::snprintf(messageBuffer, scratchBufferSize, "W sumie utworzylem %ld wezlow w DAWGU", static_cast<long>(nodeCount));
    logLine(messageBuffer);
    std::snprintf(messageBuffer, scratchBufferSize, "Zrobilem DAWGA w %ld sekund\n", end - start);
    logText(messageBuffer);
    return 0;
}

}  // namespace

int buildTrie() {
    FileReader list;
    if (!list.open(pathText)) {
        logLine("ZLE OTWARTY");
        return 1;
    }
    if (readWordList(&list, {}) != 0) return 1;
    return insertWords();
}

int buildTrieFromList(std::string&& bytes) {
    int read = readWordList(nullptr, bytes);
    // The table holds the words now: the list's memory is better spent on the trie.
    std::string().swap(bytes);
    if (read != 0) return 1;
    return insertWords();
}

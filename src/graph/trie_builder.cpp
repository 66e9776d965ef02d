#include "graph/trie_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/node_store.h"
#include "graph/word_list_splitter.h"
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
    logProgressLine(wordCount, WordTable[wordCount].bytes);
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
        auto length = static_cast<std::uint32_t>(std::strlen(text));
        std::uint32_t known = 0;
        while (known < pathLength_ && known < length && last_->bytes[known] == text[known]) ++known;
        if (!insert(word, length, known)) return false;
        // A word too long for the path is inserted without it.
        pathLength_ = length <= longestWord ? length : 0;
        word_ = WordSlot{};
        if (pathLength_ != 0) std::memcpy(word_.bytes, word, length);
        last_ = &word_;
        return true;
    }

    // insertWord for a word of the table, which stays in place while the
    // builder lives, compared a slot at a time.
    bool insertSlot(const WordSlot& slot) {
        std::uint32_t length = slotLength(slot);
        std::uint32_t known = sharedPrefixLength(slot, length, *last_, pathLength_);
        if (!insert(reinterpret_cast<const unsigned char*>(slot.bytes), length, known)) return false;
        pathLength_ = length;
        last_ = &slot;
        return true;
    }

private:
    // The word's first `known` bytes are those of the path kept.
    bool insert(const unsigned char* word, std::uint32_t length, std::uint32_t known) {
        std::uint32_t* path = length <= longestWord ? path_ : nullptr;
        std::uint32_t position = 0;
        std::uint32_t parent = findParent(word, length, known, position, path);
        // Exactly the nodes this word adds, so that a store sized for the
        // list is never grown.
        std::uint64_t added = parent == 0 ? std::max<std::uint32_t>(length, 1) : length - position;
        std::uint64_t needed = std::uint64_t{nodeCount} + added;
        if (needed > NodeStore.size() && !reserveNodes(needed)) return false;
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
        return true;
    }

    // The walk of findPrefix, from where the last word's path parts from this one.
    std::uint32_t findParent(const unsigned char* word, std::uint32_t length, std::uint32_t known, std::uint32_t& matched,
                             std::uint32_t* path) const {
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
    WordSlot word_{};               // the last word given as text
    const WordSlot* last_ = &word_; // the word the path spells, NUL-padded
    std::uint32_t path_[longestWord];
};

}  // namespace

bool insertWord(const char* word) { return TrieBuilder().insertWord(word); }

namespace {

// The list's bytes into the WordTable, from the file or from memory. 0 when
// read; 1 after "ZLE OTWARTY" or "ZA MALO PAMIECI".
int readWordList(FileReader* list, std::string_view inMemory, WordListSplitter& split) {
    if (!split.start()) {
        logLine("ZA MALO PAMIECI");
        return 1;
    }
    openWordTooLong = false;

    long start = wallClockSeconds();
    bool stored = true;
    if (list) {
        std::vector<char> block(1 << 20);
        for (;;) {
            std::size_t got = list->read(block.data(), block.size());
            if (got == 0) break;
            if (!split.feed(block.data(), got)) {
                stored = false;
                break;
            }
        }
    } else {
        stored = split.feed(inMemory.data(), inMemory.size());
    }
    stored = stored && split.finish();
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
    std::snprintf(messageBuffer, scratchBufferSize, "W sumie %d\n", split.chunks());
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
// third of that bound, at most nodeStoreCapacity, and grows when a list
// needs more. It never starts above the bound on prefixes, which a list
// sorted by bytes meets exactly.
std::uint32_t nodeStoreEstimate(const WordListSplitter& split) {
    std::uint64_t bytes = split.byteBound() + 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(
        {bytes, bytes / 3 + 4096, std::uint64_t{nodeStoreCapacity}, split.prefixBound() + 1}));
}

// Every word of the table into a new trie. 0 when built; 1 after "ZA MALO PAMIECI".
int insertWords(const WordListSplitter& split) {
    logLine("Robie DAWGA");
    long start = wallClockSeconds();
    if (!initNodeStore(nodeStoreEstimate(split))) {
        logLine("ZA MALO PAMIECI");
        return 1;
    }
    TrieBuilder builder;
    for (std::uint32_t word = 0; word < wordCount; ++word) {
        if (!builder.insertSlot(WordTable[word])) {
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
    WordListSplitter split;
    if (readWordList(&list, {}, split) != 0) return 1;
    return insertWords(split);
}

int buildTrieFromList(std::string&& bytes) {
    WordListSplitter split;
    int read = readWordList(nullptr, bytes, split);
    // The table holds the words now: the list's memory is better spent on the trie.
    std::string().swap(bytes);
    if (read != 0) return 1;
    return insertWords(split);
}

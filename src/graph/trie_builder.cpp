#include "graph/trie_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph/node_store.h"
#include "graph/word_list_splitter.h"
#include "graph/word_table.h"
#include "io/file_reader.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"

namespace {

constexpr WordSlot noWord{};

// The letters of one node's children, as a set of bytes.
struct ChildLetters {
    std::uint64_t bits[4] = {};
    bool has(unsigned char letter) const { return (bits[letter >> 6] >> (letter & 63)) & 1; }
    void add(unsigned char letter) { bits[letter >> 6] |= std::uint64_t{1} << (letter & 63); }
};

// The child of each letter below the nodes of the first few letters of a
// word, where lists hold many letters (up to one for every byte) and a list
// that is not sorted leaves the path on almost every word: one probe here
// instead of a walk over the siblings, each a cache miss in a large store.
class ShallowChildren {
public:
    static constexpr std::uint32_t deepest = 3;  // the children of nodes at positions 0 to 2

    std::uint32_t find(std::uint32_t parent, unsigned char letter) const {
        if (slots_.empty()) return 0;
        const std::uint64_t key = keyOf(parent, letter);
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot].child == 0) return 0;
            if (slots_[slot].key == key) return slots_[slot].child;
        }
    }

    void add(std::uint32_t parent, unsigned char letter, std::uint32_t child) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        place(keyOf(parent, letter), child);
        ++used_;
    }

private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t child;  // 0: free
    };
    static std::uint64_t keyOf(std::uint32_t parent, unsigned char letter) { return (std::uint64_t{parent} << 8) | letter; }
    std::size_t slotOf(std::uint64_t key) const { return ((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1); }

    void place(std::uint64_t key, std::uint32_t child) {
        std::size_t slot = slotOf(key);
        while (slots_[slot].child != 0) slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = {key, child};
    }

    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.child != 0) place(slot.key, slot.child);
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// Inserts words into the trie in the NodeStore, one builder for one trie
// from its initNodeStore on. Sorted lists share long prefixes, so it keeps
// the path of the word inserted last: most of a word's walk is already known.
// Where a word leaves that path it usually needs a letter the node there
// does not have yet, which only a walk over all its children would show,
// one cache miss a child: so the builder keeps the letters of the children
// of the nodes on its path, from when it created them or walked all their
// children, and adds each child it links in; and the node of each letter in
// the root list.
class TrieBuilder {
public:
    explicit TrieBuilder(NodeStore& store) : store_(store) {}
    TrieBuilder(const TrieBuilder&) = delete;
    TrieBuilder& operator=(const TrieBuilder&) = delete;

    // Inserts a word of the table, which stays in place while the builder
    // lives, compared a slot at a time. False when the store could not grow.
    bool insertSlot(const WordSlot& slot) {
        std::uint32_t length = slotLength(slot);
        std::uint32_t known = sharedPrefixLength(slot, length, *last_, pathLength_);
        if (!insert(reinterpret_cast<const unsigned char*>(slot.bytes), length, known)) return false;
        pathLength_ = length;
        last_ = &slot;
        return true;
    }

private:
    // Exactly the nodes a word adds, so that a store sized for the list is
    // never grown.
    bool reserveFor(std::uint32_t parent, std::uint32_t length, std::uint32_t position) {
        std::uint64_t added = parent == 0 ? std::max<std::uint32_t>(length, 1) : length - position;
        std::uint64_t needed = std::uint64_t{store_.nodeCount} + added;
        return needed <= store_.size() || reserveNodes(store_, needed);
    }

    // A word of at most 15 bytes whose first `known` bytes are those of the path kept.
    bool insert(const unsigned char* word, std::uint32_t length, std::uint32_t known) {
        std::uint32_t position = known;
        std::uint32_t parent = known > 0 ? path_[known - 1] : 0;  // 0: the root list
        while (position < length) {
            unsigned char letter = word[position];
            std::uint32_t found = 0;
            if (position == 0) {
                found = rootNodesKnown_ ? rootNodes_[letter] : findChild(0, letter, nullptr);
            } else {
                ChildLetters& letters = letters_[position - 1];
                bool& lettersKnown = lettersKnown_[position - 1];
                if (lettersKnown && !letters.has(letter)) break;
                if (rootNodesKnown_ && position <= ShallowChildren::deepest) {
                    found = shallow_.find(parent, letter);
                } else {
                    if (!lettersKnown) letters = ChildLetters{};
                    found = findChild(parent, letter, lettersKnown ? nullptr : &letters);
                    if (found == 0) lettersKnown = true;  // the walk saw every child
                }
            }
            if (found == 0) break;
            path_[position] = found;
            lettersKnown_[position] = false;
            parent = found;
            ++position;
        }
        if (!reserveFor(parent, length, position)) return false;
        if (parent == 0) {
            parent = addRootNode(word[0]);
            path_[0] = parent;
            letters_[0] = ChildLetters{};
            lettersKnown_[0] = true;
            position = 1;
        }
        for (; position < length; ++position) {
            if (lettersKnown_[position - 1]) letters_[position - 1].add(word[position]);
            parent = addChild(parent, word[position], position);
            path_[position] = parent;
            letters_[position] = ChildLetters{};
            lettersKnown_[position] = true;
        }
        store_[parent].isWordEnd = 1;
        return true;
    }

    // The child of parent (0: the root list) that holds letter, or 0; seen
    // gets the letters of the children passed.
    std::uint32_t findChild(std::uint32_t parent, unsigned char letter, ChildLetters* seen) {
        std::uint32_t current = parent != 0 ? store_[parent].firstChild : store_.nodeCount > 1 ? 1 : 0;
        while (current != 0) {
            const GraphNode& node = store_[current];
            if (node.letter == letter) return current;
            if (seen) seen->add(node.letter);
            current = node.nextSibling;
        }
        return 0;
    }

    // A new node in the root list, directly after node 1 (node 1 itself in an empty trie).
    std::uint32_t addRootNode(unsigned char letter) {
        std::uint32_t created = store_.nodeCount++;
        store_[created].letter = letter;
        if (created != 1) {
            store_[created].nextSibling = store_[1].nextSibling;
            store_[1].nextSibling = created;
        }
        if (rootNodes_[letter] == 0) rootNodes_[letter] = created;
        return created;
    }

    // A new child of parent, directly after its first child; position is
    // the letter's in the word.
    std::uint32_t addChild(std::uint32_t parent, unsigned char letter, std::uint32_t position) {
        std::uint32_t created = store_.nodeCount++;
        if (rootNodesKnown_ && position <= ShallowChildren::deepest) shallow_.add(parent, letter, created);
        store_[created].letter = letter;
        GraphNode& above = store_[parent];
        if (above.firstChild == 0) {
            above.firstChild = created;
        } else {
            GraphNode& head = store_[above.firstChild];
            store_[created].nextSibling = head.nextSibling;
            head.nextSibling = created;
        }
        return created;
    }

    NodeStore& store_;
    std::uint32_t pathLength_ = 0;  // 0 while no path is kept
    const WordSlot* last_ = &noWord; // the word the path spells, NUL-padded
    std::uint32_t path_[longestWord];
    // The children's letters of path_[k], where known.
    ChildLetters letters_[longestWord];
    bool lettersKnown_[longestWord] = {};
    // The root list's node for each first letter, known only in a trie the
    // builder fills from empty. Each empty word adds a root node of its own,
    // so that this list, unlike all others, can grow long.
    std::uint32_t rootNodes_[256] = {};
    bool rootNodesKnown_ = store_.nodeCount == 1;
    // Known, too, only in a trie the builder fills from empty.
    ShallowChildren shallow_;
};

class FilePieces : public ListPieces {
public:
    explicit FilePieces(FileReader& file) : file_(file) {}
    std::size_t read(char* buffer, std::size_t size) override { return file_.read(buffer, size); }
    bool failed() const override { return file_.failed(); }

private:
    FileReader& file_;
};

// The slots the words of a list take: its lines of at most 15 bytes
// without the CR before their LF, one for its last line and the one the
// table keeps open after its last word.
std::size_t slotsForLines(std::string_view bytes) {
    std::size_t slots = 2;
    const char* line = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    while (line != end) {
        const char* lineFeed = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
        if (!lineFeed) break;
        const std::ptrdiff_t length = lineFeed - line - (lineFeed != line && lineFeed[-1] == '\r' ? 1 : 0);
        if (length <= static_cast<std::ptrdiff_t>(longestWord)) ++slots;
        line = lineFeed + 1;
    }
    return slots;
}

// The list's bytes into the WordTable, from its pieces or from memory. 0 when
// read; 1 after "ZLE OTWARTY" or "ZA MALO PAMIECI", or when the pieces were refused.
int readWordList(ListPieces* list, std::string_view inMemory, WordTable& words, WordListSplitter& split, const ConversionLog& log,
                 const ListReport* listReport = nullptr) {
    // Made before the table, which may then grow at the heap's end.
    std::vector<char> block(list ? 1 << 20 : 0);
    if (listReport) split.reportOnList(listReport->examples);
    if (!split.start(words)) {
        if (listReport) listReport->report(nullptr);
        logOutOfMemory(log);
        return 1;
    }

    long start = wallClockSeconds(log);
    bool stored = true;
    if (list) {
        for (;;) {
            std::size_t got = list->read(block.data(), block.size());
            if (got == 0) break;
            if (!split.feed(block.data(), got)) {
                stored = false;
                break;
            }
        }
    } else {
        // The table takes all its words at once: grown a half at a time, it
        // would leave its old blocks behind where the heap cannot give
        // memory back (WebAssembly's), a third of the table in all. Its
        // fresh pages are faulted in on the other processor meanwhile, just
        // those the words take.
        const std::size_t slots = slotsForLines(inMemory);
        stored = reserveWordSlots(words, slots);
        if (stored) {
            PagesFaultedIn faulting = words.faultInMeanwhile(0, std::min(slots, words.size()));
            stored = split.feed(inMemory.data(), inMemory.size());
        }
    }
    stored = stored && split.finish();
    if (list && list->refused()) return 1;
    if (listReport) {
        // A list not read to its end gets no report on the part that was.
        if (!list || !list->failed()) listReport->report(stored ? &split : nullptr);
        logText(log, split.takeHeldProgress().c_str());
    }
    if (list && list->failed()) {
        logLine(log, "ZLE OTWARTY");
        return 1;
    }
    if (!stored) {
        logOutOfMemory(log);
        return 1;
    }
    long end = wallClockSeconds(log);

    logTextFormatted(log, "Otwarto w %ld sekund\n", end - start);
    logTextFormatted(log, "W sumie %d\n", split.chunks());
    logText(log, "Ostatnie slowo: ");
    logLine(log, words.wordCount > 0 ? words[words.wordCount - 1].bytes : "");
    logText(log, "Ilosc slow:");
    logLineFormatted(log, "%ld", static_cast<long>(words.wordCount));
    if (words.skippedLongWords != 0) logLineFormatted(log, "Pominalem %u slow dluzszych niz 15 znakow", words.skippedLongWords);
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
int insertWords(const WordTable& words, const WordListSplitter& split, NodeStore& store, const ConversionLog& log) {
    logLine(log, "Robie DAWGA");
    long start = wallClockSeconds(log);
    if (!initNodeStore(store, nodeStoreEstimate(split))) {
        logOutOfMemory(log);
        return 1;
    }
    TrieBuilder builder(store);
    for (std::uint32_t word = 0; word < words.wordCount; ++word) {
        if (!builder.insertSlot(words[word])) {
            logOutOfMemory(log);
            return 1;
        }
    }
    long end = wallClockSeconds(log);

    logLineFormatted(log, "W sumie utworzylem %ld wezlow w DAWGU", static_cast<long>(store.nodeCount));
    logTextFormatted(log, "Zrobilem DAWGA w %ld sekund\n", end - start);
    return 0;
}

}  // namespace

int buildTrie(const char* listPath, WordTable& words, NodeStore& store, const ConversionLog& log) {
    FileReader list(log);
    if (!list.open(listPath)) {
        logLine(log, "ZLE OTWARTY");
        return 1;
    }
    FilePieces pieces(list);
    WordListSplitter split(log);
    if (readWordList(&pieces, {}, words, split, log) != 0) return 1;
    return insertWords(words, split, store, log);
}

int buildTrieFromPieces(ListPieces& list, WordTable& words, NodeStore& store, const ConversionLog& log,
                        const ListReport* listReport) {
    WordListSplitter split(log);
    if (readWordList(&list, {}, words, split, log, listReport) != 0) return 1;
    return insertWords(words, split, store, log);
}

int buildTrieFromList(std::string&& bytes, WordTable& words, NodeStore& store, const ConversionLog& log,
                      const ListReport* listReport) {
    WordListSplitter split(log);
    int read = readWordList(nullptr, bytes, words, split, log, listReport);
    // The table holds the words now: the list's memory is better spent on the trie.
    std::string().swap(bytes);
    if (read != 0) return 1;
    return insertWords(words, split, store, log);
}

// The list read straight from its blocks, held against the same list with
// each CR before an LF or at the end dropped, cut into 1024-byte chunks and handed to
// splitChunk one chunk at a time: the same progress lines, chunk count, word
// table and skipped words, wherever the blocks cut the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "filter/word_filter.h"
#include "graph/trie_builder.h"
#include "graph/word_list_splitter.h"
#include "graph/word_table.h"
#include "log/message_log.h"
#include "stages/window_paths.h"
#include "stage1_support.h"
#include "test_support.h"

namespace {

constexpr std::size_t chunk = 1024;

// The list's words as the line rules read: one chunk at a time appended to
// the word being filled, each line feed ending it. A word of more than 15
// bytes is counted in skippedLongWords instead.
class ChunkSplitter {
public:
    ChunkSplitter(WordTable& words, const ConversionLog& log) : words_(words), log_(log) { EXPECT_TRUE(resetWordTable(words)); }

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

private:
    void progressCheck() {
        // A word too long to keep takes no index: the next word shows its own.
        if (openWordTooLong_ || words_.wordCount % 100000 != 0) return;
        logProgressLine(log_, words_.wordCount, words_[words_.wordCount].bytes);
    }

    bool completeWord() {
        openWordLength_ = 0;
        if (openWordTooLong_) {
            openWordTooLong_ = false;
            ++words_.skippedLongWords;
            std::memset(words_[words_.wordCount].bytes, 0, sizeof(WordSlot));
            return true;
        }
        ++words_.wordCount;
        return prepareOpenSlot(words_);
    }

    void appendToOpenWord(const char* bytes, std::size_t length) {
        std::size_t room = longestWord - openWordLength_;
        if (length > room) {
            openWordTooLong_ = true;
            length = room;
        }
        std::memcpy(words_[words_.wordCount].bytes + openWordLength_, bytes, length);
        openWordLength_ += static_cast<std::uint32_t>(length);
    }

    WordTable& words_;
    const ConversionLog& log_;
    std::uint32_t openWordLength_ = 0;  // bytes already stored in the slot being filled
    bool openWordTooLong_ = false;
};

struct Split {
    std::string log;
    int chunks;
    std::vector<std::string> slots;
    std::uint32_t skipped;
};

Split chunkedSplit(const std::string& list) {
    std::string stream;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!(list[k] == '\r' && (k + 1 == list.size() || list[k + 1] == '\n'))) stream += list[k];
    EXPECT_TRUE(allocateWorkBuffers());
    WordTable words;
    CapturedLogs logs;
    ChunkSplitter splitter(words, logs);
    int chunks = 0;
    for (std::size_t at = 0;; at += chunk) {
        std::size_t part = std::min(chunk, stream.size() - at);
        EXPECT_TRUE(splitter.splitChunk(stream.data() + at, static_cast<long>(part)));
        ++chunks;
        if (part < chunk) break;
    }
    std::string log = logs.messages();
    // The last line, without a line feed, is a word too; it gets no progress
    // line of its own beyond the one its chunk's end gave.
    if (!stream.empty() && stream.back() != '\n') {
        EXPECT_TRUE(splitter.splitChunk("\n", 1));
    }
    return {log, chunks, tableSlots(words), words.skippedLongWords};
}

// The list fed in blocks of `block` bytes, an empty feed after each.
Split blockSplit(const std::string& list, std::size_t block) {
    CapturedLogs logs;
    WordListSplitter splitter(logs);
    WordTable words;
    EXPECT_TRUE(allocateWorkBuffers());
    EXPECT_TRUE(splitter.start(words));
    for (std::size_t at = 0; at < list.size(); at += block) {
        EXPECT_TRUE(splitter.feed(list.data() + at, std::min(block, list.size() - at)));
        EXPECT_TRUE(splitter.feed(list.data() + at, 0));
    }
    EXPECT_TRUE(splitter.finish());
    return {logs.messages(), splitter.chunks(), tableSlots(words), words.skippedLongWords};
}

void expectSameSplit(const std::string& list, const Split& expected, std::size_t block, const std::string& name) {
    Split split = blockSplit(list, block);
    EXPECT_EQ(split.log, expected.log) << name << ", blocks of " << block;
    EXPECT_EQ(split.chunks, expected.chunks) << name << ", blocks of " << block;
    EXPECT_EQ(split.slots, expected.slots) << name << ", blocks of " << block;
    EXPECT_EQ(split.skipped, expected.skipped) << name << ", blocks of " << block;
}

std::string withCrLf(const std::string& list) {
    std::string crLf;
    for (char byte : list) crLf += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    return crLf;
}

// 100,000 lines whose bytes fill `offset` bytes of a chunk past whole
// chunks, so that the next line is word 100,000 and starts there.
std::string wordsTo100000(std::size_t offset) {
    std::vector<std::string> words(100'000, "ab");
    std::size_t extra = (offset + chunk - 100'000 * 3 % chunk) % chunk;
    for (std::size_t index = 0; extra > 0; ++index) {
        std::size_t more = std::min<std::size_t>(extra, 10);
        words[index] += std::string(more, 'c');
        extra -= more;
    }
    std::string text = listText(words);
    EXPECT_EQ(text.size() % chunk, offset);
    return text;
}

struct BoundaryCase {
    const char* name;
    std::size_t offset;  // where word 100,000 starts in its chunk
    std::string lines;   // from word 100,000 on
    std::string progress;  // the progress lines from word 100,000 on
};

const BoundaryCase boundaryCases[] = {
    {"a word cut after 3 bytes", chunk - 3, "p100000\nkot\n", "100000)p10\n100000)p100000\n"},
    {"a word cut before its line feed", chunk - 7, "p100000\nkot\n", "100000)p100000\n100000)p100000\n"},
    {"a chunk starting after the line feed", chunk - 8, "p100000\nkot\n", "100000)p100000\n"},
    {"an empty word at a chunk start", 0, "\nkot\n", "100000)\n"},
    {"a long word cut after 10 bytes", chunk - 10, "abcdefghijklmnopqrst\nkot\n", "100000)abcdefghij\n100000)kot\n"},
    {"a long word cut after 15 bytes", chunk - 15, "abcdefghijklmnopqrst\nkot\n", "100000)abcdefghijklmno\n100000)kot\n"},
    {"a long word cut after 16 bytes", chunk - 16, "abcdefghijklmnopqrst\nkot\n", "100000)kot\n"},
    {"a last line cut after 3 bytes", chunk - 3, "p100000", "100000)p10\n100000)p100000\n"},
    {"a last line ending on a chunk end", chunk - 7, "p100000", "100000)p100000\n"},
    {"a last line ending with a CR", chunk - 3, "abc\r", "100000)abc\n"},
    {"a last line ending with a CR past the chunk end", chunk - 2, "abc\r", "100000)ab\n100000)abc\n"},
    {"a NUL before the cut", chunk - 4, std::string("ab\0cd\nkot\n", 10), "100000)ab\n100000)ab\n"},
    {"a lone CR before the cut", chunk - 2, "a\rb\nkot\n", "100000)a\r\n100000)a\rb\n"},
};

TEST(WordListSplitter, ChunkEndsAroundWord100000LogAsTheChunkedSplit) {
    for (const BoundaryCase& test : boundaryCases) {
        std::string list = wordsTo100000(test.offset) + test.lines;
        Split expected = chunkedSplit(list);
        ASSERT_EQ(expected.log.substr(expected.log.find("100000)")), test.progress) << test.name;
        for (const std::string& text : {list, withCrLf(list)}) {
            std::string name = std::string(test.name) + (text.size() == list.size() ? "" : ", CR LF");
            Split chunked = text.size() == list.size() ? expected : chunkedSplit(text);
            EXPECT_EQ(chunked.log, expected.log) << name;
            for (std::size_t block : {std::size_t{2}, std::size_t{3}, std::size_t{16}, std::size_t{17},
                                      chunk, std::size_t{4099}, text.size()})
                expectSameSplit(text, chunked, block, name);
        }
    }
}

// Lines of every length up to 20 bytes, holding CRs and NULs, with LF or CR LF
// ends, after enough empty lines that word 100,000 falls among them.
std::string randomList(std::mt19937& random) {
    std::string list;
    std::uint32_t empty = 100'000 - random() % 40;
    for (std::uint32_t line = 0; line < empty; ++line) list += random() % 3 == 0 ? "\r\n" : "\n";
    const char letters[] = {'a', 'b', '\r', '\0', 'c'};
    std::uint32_t count = 200 + random() % 400;
    for (std::uint32_t line = 0; line < count; ++line) {
        std::uint32_t length = random() % 21;
        for (std::uint32_t k = 0; k < length; ++k) list += letters[random() % sizeof letters];
        if (line + 1 < count || random() % 2 == 0) list += random() % 2 == 0 ? "\r\n" : "\n";
    }
    return list;
}

TEST(WordListSplitter, RandomListsSplitAsTheirChunks) {
    std::mt19937 random(20240);
    for (int round = 0; round < 60; ++round) {
        std::string list = randomList(random);
        std::size_t blocks[] = {1, 5, 16, 100, 1023, std::size_t{1} << 20};
        expectSameSplit(list, chunkedSplit(list), blocks[random() % std::size(blocks)], "random list " + std::to_string(round));
    }
}

// A list stage 1 splits for a report counts its words as the filter's own
// pass over the list does, and its log is the same, after the report.
TEST(WordListSplitter, CountsForTheReportAsTheFilterAndLogsAfterIt) {
    std::mt19937 random(2207);
    std::vector<std::string> lists = {"", "\n", "ala\nKot\n\nabcdefghijklmnopq\nvvv\r\n", std::string("ab\0c\n\0x\nQ", 9),
                                      "x\ny\nz\r", "ABCDEFGHIJKLMNOP\nabcdefghijklmnO"};
    for (int round = 0; round < 6; ++round) lists.push_back(randomList(random));
    ASSERT_TRUE(allocateWorkBuffers());
    for (std::size_t at = 0; at < lists.size(); ++at) {
        SCOPED_TRACE(at);
        const std::string& list = lists[at];
        CapturedLogs logs;
        std::string copy = list;
        {
            WordTable words;
            NodeStore store;
            ASSERT_EQ(buildTrieFromList(std::move(copy), words, store, logs), 0);
        }
        const std::string plain = logs.messages();
        logs.clear();

        FilterReport expected;
        filterWordList(list, WordFilter{noLengthCut, false}, expected, false);
        bool reported = false;
        ListReport report{unplayableExampleCount, [&](const WordListSplitter* split) {
                              ASSERT_NE(split, nullptr);
                              EXPECT_EQ(logs.messages(), "");
                              EXPECT_EQ(split->lines(), expected.read);
                              EXPECT_EQ(split->unplayable(), expected.unplayable);
                              EXPECT_EQ(split->unplayableExamples(), expected.unplayableExamples);
                              logLine(logs, "report");
                              reported = true;
                          }};
        copy = list;
        WordTable words;
        NodeStore store;
        ASSERT_EQ(buildTrieFromList(std::move(copy), words, store, logs, &report), 0);
        EXPECT_TRUE(reported);
        EXPECT_EQ(logs.messages(), "report\n" + plain);
    }
}

// The bounds the store is sized from, against the nodes the trie of the
// table's words really takes.
TEST(WordListSplitter, BoundsTheTrieNodesExactlyForAListSortedByBytes) {
    std::mt19937 random(7);
    std::vector<std::string> words{"", "", "kot", "kot", "ko", "kota", std::string("ab\0cd", 5), "ab", "abc"};
    for (int k = 0; k < 3000; ++k) {
        std::string word;
        for (std::uint32_t length = random() % 12; length > 0; --length) word += "a\xB9" "bcA"[random() % 5];
        words.push_back(word);
    }
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_TRUE(allocateWorkBuffers());
    for (bool isSorted : {false, true}) {
        const std::vector<std::string>& list = isSorted ? sorted : words;
        const ConversionLog quiet;
        WordListSplitter splitter(quiet);
        WordTable table;
        ASSERT_TRUE(splitter.start(table));
        std::string text = listText(list);
        ASSERT_TRUE(splitter.feed(text.data(), text.size()));
        ASSERT_TRUE(splitter.finish());
        ReferenceTrie trie;
        std::uint64_t bytes = 0;
        for (const std::string& word : tableWords(table)) {
            trie.insert(word);
            bytes += std::max<std::size_t>(word.size(), 1);
        }
        std::uint64_t nodes = trie.nodes().size() - 1;
        EXPECT_EQ(splitter.byteBound(), bytes);
        if (isSorted) {
            EXPECT_EQ(splitter.prefixBound(), nodes);
        } else {
            EXPECT_GE(splitter.prefixBound(), nodes);
            EXPECT_LT(splitter.prefixBound(), bytes);
        }
    }
}

// The slot reads against their byte-by-byte meaning, at every length and
// every place two words part.
TEST(WordSlot, LengthPrefixAndLoadAgreeWithTheBytes) {
    const char source[] = "abcdefghijklmnopq";
    for (std::uint32_t length = 0; length <= longestWord; ++length) {
        WordSlot slot = slotOf(source, length);
        EXPECT_EQ(std::string(slot.bytes, sizeof slot), std::string(source, length) + std::string(16 - length, '\0')) << length;
        EXPECT_EQ(slotLength(slot), length);

        WordSlot cut{};
        std::memcpy(cut.bytes, "zzzzzzzzzzzzzzz", 15);
        cut.bytes[length] = '\0';
        EXPECT_EQ(slotLength(cut), length) << "junk after the NUL";

        for (std::uint32_t parting = 0; parting <= longestWord; ++parting) {
            WordSlot other = slotOf(source, longestWord);
            if (parting < longestWord) other.bytes[parting] = 'X';
            std::uint32_t expected = std::min(parting, length);
            EXPECT_EQ(sharedPrefixLength(slot, length, other, longestWord), expected) << length << " " << parting;
            EXPECT_EQ(sharedPrefixLength(other, longestWord, slot, length), expected) << length << " " << parting;
        }
    }
}

}  // namespace

// A list in memory gets its slots at once, no fewer than its words and the
// open slot after them take (else the table would grow by half, a third of
// it left behind in the page's heap), a last line without LF too, and none
// for its lines too long to be words.
TEST(WordListSplitter, AListInMemoryTakesTheSlotsOfItsWordsAtOnce) {
    ASSERT_TRUE(allocateWorkBuffers());
    struct Case {
        const char* name;
        std::string line;  // repeated
        std::string tail;
        std::uint32_t words;
    };
    constexpr std::size_t many = wordTableCapacity + 100'000;  // past the table's first size
    const Case cases[] = {
        {"words of 15 bytes, CR LF", "abcdefghijklmno\r\n", "", static_cast<std::uint32_t>(many)},
        {"words of 15 bytes and a last line without LF", "abcdefghijklmno\n", "kot", static_cast<std::uint32_t>(many + 1)},
        {"lines of 16 bytes", "abcdefghijklmnop\n", "ala\nkot\n", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string list;
        list.reserve(many * test.line.size() + test.tail.size());
        for (std::size_t line = 0; line < many; ++line) list += test.line;
        list += test.tail;
        CapturedLogs logs;
        WordTable words;
        NodeStore store;
        ASSERT_EQ(buildTrieFromList(std::move(list), words, store, logs), 0);
        EXPECT_EQ(words.wordCount, test.words);
        EXPECT_GE(words.size(), words.wordCount);
        EXPECT_LE(words.size(), std::max<std::size_t>(wordTableCapacity, std::size_t{test.words} + 2));
    }
}

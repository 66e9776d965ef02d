#include <cerrno>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "graph/node_store.h"
#include "graph/trie_builder.h"
#include "graph/word_table.h"
#include "stages/window_paths.h"
#include "stage1_support.h"
#include "stages/stages.h"
#include "test_support.h"

namespace {

constexpr std::size_t chunk = 1024;
constexpr std::size_t readBlock = 1 << 20;  // the reads beneath the chunks

// Lines of filler words that take exactly `length` bytes with their line
// ends; lineEnd is "\n" or "\r\n".
std::vector<std::string> fillerWords(std::size_t length, const std::string& lineEnd, unsigned& seed) {
    std::vector<std::string> words;
    auto word = [&](std::size_t size) {
        std::string text;
        for (std::size_t k = 0; k < size; ++k) text += static_cast<char>('a' + (seed = seed * 1103515245u + 12345u) % 26);
        return text;
    };
    std::size_t longest = 15 + lineEnd.size();
    while (length > longest) {
        words.push_back(word(10));
        length -= 10 + lineEnd.size();
    }
    if (length >= lineEnd.size()) words.push_back(word(length - lineEnd.size()));
    return words;
}

TEST(Stage1, AnEmptyListGivesOneChunkOneNodeAndATenByteGraph) {
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, "");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, lines({
                                "Otwarto w 0 sekund",
                                "W sumie 1",
                                "Ostatnie slowo: ",
                                "Ilosc slow:0",
                                "Robie DAWGA",
                                "W sumie utworzylem 1 wezlow w DAWGU",
                                "Zrobilem DAWGA w 0 sekund",
                                "*** Zapisuje DAWGa na dysk",
                                "Zapisalem DAWGA w 0 sekund ",
                            }));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.graph, hex("00 00 00 00 00 00 00 00 4E 5A"));
    EXPECT_EQ(run.trie.nodeCount, 1u);
}

TEST(Stage1, ASmallListWithPolishLetters) {
    TemporaryFolder folder;
    std::string text = cp1250("żółw\nkot\nko\n\nźdźbło\n");
    Stage1Outcome run = runStage1On(folder, text);
    EXPECT_EQ(run.result, 0);
    // ż ó ł w, k o t, the empty word, ź d ź b ł o
    EXPECT_EQ(run.messages, lines({
                                cp1250("0)żółw"),
                                "Otwarto w 0 sekund",
                                "W sumie 1",
                                cp1250("Ostatnie slowo: źdźbło"),
                                "Ilosc slow:5",
                                "Robie DAWGA",
                                "W sumie utworzylem 15 wezlow w DAWGU",
                                "Zrobilem DAWGA w 0 sekund",
                                "*** Zapisuje DAWGa na dysk",
                                "Zapisalem DAWGA w 0 sekund ",
                            }));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(tableWords(run.words), (std::vector<std::string>{cp1250("żółw"), "kot", "ko", "", cp1250("źdźbło")}));
    EXPECT_EQ(run.graph.size(), 150u);
}

// Lists saved by many editors end without a line feed: that last line is a
// word, counted and shown as the last one, whatever ends the line before.
TEST(Stage1, ALastLineWithoutALineFeedIsAWord) {
    const struct {
        std::string text;
        std::vector<std::string> words;
        std::uint32_t nodes, skipped;
    } cases[] = {
        {"ala\nkot", {"ala", "kot"}, 7, 0},
        {"ala\r\nkot", {"ala", "kot"}, 7, 0},
        // A CR at the very end ends the line as a CR LF does: the list cut
        // before its last LF.
        {"ala\nkot\r", {"ala", "kot"}, 7, 0},
        {"ala\r\nkot\r", {"ala", "kot"}, 7, 0},
        {"ala\nkot\r\r", {"ala", "kot\r"}, 8, 0},
        {"ala\nabcdefghijklmnop", {"ala"}, 4, 1},
        {"ala\n", {"ala"}, 4, 0},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        Stage1Outcome run = runStage1On(folder, c.text);
        EXPECT_EQ(run.result, 0);
        EXPECT_EQ(run.messages, stage1Log("0)ala\n", 1, c.skipped ? "ala" : c.words.back(),
                                          static_cast<std::uint32_t>(c.words.size()), c.nodes, c.skipped))
            << testing::PrintToString(c.text);
        EXPECT_EQ(tableWords(run.words), c.words) << testing::PrintToString(c.text);
    }
}

TEST(Stage1, ANulByteEndsTheWordForTheTrie) {
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, std::string("ab\0c\nab\n", 8));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, stage1Log("0)ab\n", 1, "ab", 2, 3));
    EXPECT_EQ(tableSlots(run.words)[0], std::string("ab\0c", 4) + std::string(12, '\0'));
}

// An empty line is a word of length 0, shown as such by the progress line.
TEST(Stage1, EmptyLinesAreWords) {
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, "\n\nkot\n\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, stage1Log("0)\n", 1, "", 4, 7));
    EXPECT_EQ(run.graph, hex("00 00 00 00  00 00 00 00  4E 5A "   // node 0
                             "00 00 00 06  00 00 00 00  54 00 "   // the first empty word
                             "00 00 00 00  00 00 00 00  54 00 "   // the second
                             "00 00 00 02  00 00 00 04  4E 6B "   // k
                             "00 00 00 00  00 00 00 05  4E 6F "   // o
                             "00 00 00 00  00 00 00 00  54 74 "   // t
                             "00 00 00 03  00 00 00 00  54 00")); // the third
}

// The chunk counter counts whole 1024-byte chunks and one more for the last,
// shorter or empty, read.
TEST(Stage1, ChunkCounterAtTheChunkSizes) {
    const struct {
        std::size_t size;
        int chunks;
    } cases[] = {{1, 1}, {7, 1}, {8, 1}, {1023, 1}, {1024, 2}, {1025, 2}, {2047, 2}, {2048, 3}, {5000, 5}};
    for (const auto& test : cases) {
        // "abcdefg\n" repeated, cut to the size: a cut last line is a word too.
        std::string text;
        while (text.size() < test.size) text += "abcdefg\n";
        text.resize(test.size);
        const std::size_t cut = test.size % 8;
        const auto words = static_cast<std::uint32_t>(test.size / 8 + (cut != 0));
        const std::string last = cut != 0 ? text.substr(test.size - cut) : "abcdefg";
        const auto nodes = static_cast<std::uint32_t>(1 + std::min<std::size_t>(test.size, 7));
        TemporaryFolder folder;
        Stage1Outcome run = runStage1On(folder, text);
        EXPECT_EQ(run.result, 0);
        // Word 0 is shown at its first segment end, the end of the chunk when it is unfinished.
        std::string progress = "0)" + text.substr(0, std::min<std::size_t>(test.size, 7)) + "\n";
        EXPECT_EQ(run.messages, stage1Log(progress, test.chunks, last, words, nodes)) << "size " << test.size;
    }
}

// A word that starts `before` bytes ahead of a chunk boundary.
TEST(Stage1, AWordSplitByAChunkBoundaryIsStoredWhole) {
    for (std::size_t before : {1u, 4u, 9u, 10u}) {
        unsigned seed = 1;
        std::vector<std::string> words = fillerWords(chunk - before, "\n", seed);
        words.push_back("przepiorka");  // 10 bytes: with before 10 its line feed opens the next chunk
        words.push_back("kot");
        std::string text = listText(words);
        ASSERT_EQ(text.find("przepiorka"), chunk - before);

        TemporaryFolder folder;
        Stage1Outcome run = runStage1On(folder, text);
        ReferenceTrie reference;
        for (const std::string& word : words) reference.insert(word);
        EXPECT_EQ(run.messages,
                  stage1Log("0)" + words[0] + "\n", 2, "kot", static_cast<std::uint32_t>(words.size()),
                            static_cast<std::uint32_t>(reference.nodes().size())))
            << "before " << before;
        EXPECT_EQ(tableWords(run.words), words) << "before " << before;
        EXPECT_EQ(storedNodes(run.trie), reference.nodes()) << "before " << before;
    }
}

// Lists whose CR LF line ends fall on the boundaries that matter: the
// 1024-byte chunks (counted after the CR is dropped, so both where the raw
// bytes and where the dropped form meet one) and the large reads beneath.
struct LineEndCase {
    const char* name;
    std::size_t offset;  // where a line end starts
    bool inCrLfText;     // the offset counts bytes of the CR LF text (else of the LF text)
};

const LineEndCase lineEndCases[] = {
    {"CR ends the first 1024 raw bytes", chunk - 1, true},
    {"CR opens the second 1024 raw bytes", chunk, true},
    {"LF ends the first chunk", chunk - 1, false},
    {"LF opens the second chunk", chunk, false},
    {"CR ends the first read", readBlock - 1, true},
    {"CR opens the second read", readBlock, true},
    {"CR LF ends the first read", readBlock - 2, true},
    {"LF opens the chunk after the first read", readBlock, false},
};

TEST(Stage1, CrLfListsGiveTheWordsCountsAndLogOfLfLists) {
    for (const LineEndCase& test : lineEndCases) {
        unsigned seed = static_cast<unsigned>(test.offset);
        std::string lineEnd = test.inCrLfText ? "\r\n" : "\n";
        std::vector<std::string> words = fillerWords(test.offset + lineEnd.size(), lineEnd, seed);
        std::vector<std::string> tail = fillerWords(300, "\n", seed);
        words.insert(words.end(), tail.begin(), tail.end());
        std::string lfText = listText(words);
        std::string crLfText = listText(words, "\r\n");
        if (test.inCrLfText) {
            ASSERT_EQ(crLfText.substr(test.offset, 2), "\r\n") << test.name;
        } else {
            ASSERT_EQ(lfText[test.offset], '\n') << test.name;
        }

        TemporaryFolder folder;
        Stage1Outcome lf = runStage1On(folder, lfText, "lf");
        std::vector<std::string> lfSlots = tableSlots(lf.words);
        Stage1Outcome crLf = runStage1On(folder, crLfText, "crlf");
        ASSERT_EQ(lf.result, 0) << test.name;
        EXPECT_EQ(crLf.result, 0) << test.name;
        EXPECT_EQ(crLf.messages, lf.messages) << test.name;
        EXPECT_EQ(crLf.errors, lf.errors) << test.name;
        EXPECT_EQ(tableSlots(crLf.words), lfSlots) << test.name;
        EXPECT_EQ(crLf.graph, lf.graph) << test.name;
        EXPECT_EQ(lfSlots.size(), words.size()) << test.name;
        EXPECT_FALSE(lf.graph.empty()) << test.name;
    }
}

TEST(Stage1, MixedLineEndsReadLikeLf) {
    TemporaryFolder folder;
    Stage1Outcome lf = runStage1On(folder, "ala\nma\n\nkota\nkot", "lf");
    Stage1Outcome mixed = runStage1On(folder, "ala\r\nma\n\r\nkota\r\nkot", "mixed");
    EXPECT_EQ(lf.messages, stage1Log("0)ala\n", 1, "kot", 5, 11));
    EXPECT_EQ(mixed.messages, lf.messages);
    EXPECT_EQ(mixed.graph, lf.graph);
}

// A CR that no LF follows is a letter of its word, wherever it falls but at
// the very end.
TEST(Stage1, ALoneCarriageReturnStaysALetter) {
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, "a\rb\n\r\nc\r\r\nd\re");
    EXPECT_EQ(run.result, 0);
    // a CR b, the empty word, c CR, and "d CR e" on the last line, without a line feed
    EXPECT_EQ(run.messages, stage1Log("0)a\rb\n", 1, "d\re", 4, 10));
    EXPECT_EQ(tableWords(run.words), (std::vector<std::string>{"a\rb", "", "c\r", "d\re"}));

    for (std::size_t offset : {chunk - 1, readBlock - 1}) {
        unsigned seed = 3;
        std::vector<std::string> words = fillerWords(offset - 2, "\n", seed);
        std::string text = listText(words) + "ab\rx\nkot\n";
        ASSERT_EQ(text[offset], '\r');
        Stage1Outcome split = runStage1On(folder, text, "split");
        EXPECT_EQ(split.result, 0);
        EXPECT_EQ(tableWords(split.words).end()[-2], "ab\rx") << offset;
        std::uint32_t matched = 0;
        std::uint32_t node = findPrefix(split.trie, "ab\rx", matched);
        EXPECT_EQ(matched, 4u) << offset;
        EXPECT_EQ(split.trie[node].isWordEnd, 1) << offset;
    }
}

// Word i as 7 bytes: p and its index in six digits.
std::string indexWord(std::uint32_t index) {
    char word[16];
    std::snprintf(word, sizeof word, "p%06u", index);
    return word;
}

// The progress line every 100,000 words shows the text held so far at each
// segment end: word 100,000 straddles a chunk boundary and appears twice.
TEST(Stage1, ProgressLinesEvery100000Words) {
    std::vector<std::string> words;
    for (std::uint32_t index = 0; index <= 200'000; ++index) words.push_back(indexWord(index));
    // Lengthen early words so that word 100,000 starts 4 bytes before a boundary.
    std::size_t start = 100'000 * 8;
    std::size_t shift = (chunk - 4 + chunk - start % chunk) % chunk;
    for (std::size_t index = 1; shift > 0; ++index) {
        std::size_t more = std::min<std::size_t>(8, shift);
        words[index] += std::string(more, 'x');
        shift -= more;
    }
    std::string text = listText(words);
    std::size_t at100000 = text.find("p100000");
    ASSERT_EQ(at100000 % chunk, chunk - 4);
    std::size_t at200000 = text.find("p200000");
    ASSERT_LE(at200000 % chunk + 8, chunk);  // word 200,000 stays within its chunk

    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, text);
    ReferenceTrie reference;
    for (const std::string& word : words) reference.insert(word);
    EXPECT_EQ(run.messages, stage1Log(lines({"0)p000000", "100000)p100", "100000)p100000", "200000)p200000"}),
                                      static_cast<int>(text.size() / chunk + 1), "p200000", 200'001,
                                      static_cast<std::uint32_t>(reference.nodes().size())));
    EXPECT_EQ(storedNodes(run.trie), reference.nodes());
}

TEST(Stage1, WordsLongerThan15BytesAreSkippedAndCounted) {
    std::string fifteen = "abcdefghijklmno";
    std::string sixteen = "abcdefghijklmnop";
    unsigned seed = 9;
    std::vector<std::string> before = fillerWords(chunk - 6, "\n", seed);
    std::string text = listText(before);
    text += "dlugiewyraz" + std::string(10, 'y') + "\n";  // 21 bytes, 6 of them before the boundary
    text += "ala\n" + sixteen + "\nkot\n" + fifteen + "\n" + std::string(40, 'q') + "\n" + "pies\n";
    text += std::string(30, 'z');  // the last line, without a line feed: skipped too

    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, text);
    std::vector<std::string> words = before;
    for (const char* word : {"ala", "kot", "abcdefghijklmno", "pies"}) words.push_back(word);
    ReferenceTrie reference;
    for (const std::string& word : words) reference.insert(word);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages, stage1Log("0)" + before[0] + "\n", 2, "pies", static_cast<std::uint32_t>(words.size()),
                                      static_cast<std::uint32_t>(reference.nodes().size()), 4));
    EXPECT_EQ(tableSlots(run.words).back(), "pies" + std::string(12, '\0'));
    EXPECT_EQ(tableWords(run.words), words);
    EXPECT_EQ(storedNodes(run.trie), reference.nodes());
}

TEST(Stage1, AListOfOnlyLongWordsAfterAWord) {
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, "ala\n" + std::string(16, 'b') + "\n" + std::string(17, 'c') + "\n");
    EXPECT_EQ(run.messages, stage1Log("0)ala\n", 1, "ala", 1, 4, 2));
}

// Every run starts from an empty word table: the second list's words only,
// without the first list's last line glued to them.
TEST(Stage1, ASecondRunHoldsOnlyTheSecondList) {
    TemporaryFolder folder;
    Stage1Outcome first = runStage1On(folder, "ala\n" + std::string(20, 'd') + "\nkot", "first");
    EXPECT_EQ(first.messages, stage1Log("0)ala\n", 1, "kot", 2, 7, 1));

    Stage1Outcome second = runStage1On(folder, "pies\nkot\n", "second");
    EXPECT_EQ(second.result, 0);
    EXPECT_EQ(second.messages, stage1Log("0)pies\n", 1, "kot", 2, 8));
    EXPECT_EQ(tableWords(second.words), (std::vector<std::string>{"pies", "kot"}));
    ReferenceTrie reference;
    for (const char* word : {"pies", "kot"}) reference.insert(word);
    EXPECT_EQ(storedNodes(second.trie), reference.nodes());
}

TEST(Stage1, AListThatCannotBeOpenedLeavesTheGraphFileAndTheStore) {
    TemporaryFolder folder;
    Stage1Outcome earlier = runStage1On(folder, "ala\nkot\n");
    ASSERT_EQ(earlier.result, 0);
    std::vector<NodeLinks> nodes = storedNodes(earlier.trie);
    std::vector<std::string> words = tableSlots(earlier.words);
    Bytes graph = hex("00 00 00 00 00 00 00 00 4E 5A 01 02 03");
    writeBytes(folder.file("slowa.nsk"), graph);

    for (auto [list, error] : {std::pair{folder.file("brak.txt").string(), ENOENT}, std::pair{folder.path().string(), EISDIR}}) {
        ASSERT_TRUE(setPath(pathText, list, ConversionLog{}));
        CapturedLogs logs;
        EXPECT_EQ(runStage1(logs), 1) << list;
        EXPECT_EQ(logs.messages(), "ZLE OTWARTY\n") << list;
        EXPECT_EQ(logs.errors(), "can't open file '" + list + "'" + systemReason(error) + "\n") << list;
        EXPECT_EQ(readBytes(folder.file("slowa.nsk")), graph) << list;
        logs.clear();
        EXPECT_EQ(buildTrie(pathText, earlier.words, earlier.trie, logs), 1) << list;
        EXPECT_EQ(logs.messages(), "ZLE OTWARTY\n") << list;
        EXPECT_EQ(storedNodes(earlier.trie), nodes) << list;
        EXPECT_EQ(tableSlots(earlier.words), words) << list;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);  // list and graph
}

}  // namespace

// A word too long to keep takes no index: the progress line at 100,000 shows
// the word that gets that index, once.
TEST(Stage1, ASkippedWordGetsNoProgressLine) {
    std::string text;
    for (std::uint32_t index = 0; index < 100'000; ++index) text += indexWord(index) + "\n";
    text += std::string(20, 'd') + "\nkot\n";
    TemporaryFolder folder;
    Stage1Outcome run = runStage1On(folder, text);
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.messages.starts_with("0)p000000\n100000)kot\nOtwarto")) << run.messages.substr(0, 80);
}

// A list file read in pieces for stage 1 gives stage 1 the words of the whole
// list read as loadWordList reads it, and refuses it as loadWordList does,
// wherever the pieces end.
#include <gtest/gtest.h>

#include "filter/list_file.h"
#include "filter/word_filter.h"
#include "test_support.h"

namespace {

struct Read {
    std::string bytes;
    bool refused = false;
    std::string problem;
    UnconvertibleLines unconvertible;
    bool looksLikeUtf8 = false;
};

// Everything the pieces give, taken in reads of readSize bytes.
Read readInPieces(const std::filesystem::path& path, ListEncoding encoding, bool skip, std::size_t pieceSize, std::size_t readSize) {
    const ConversionLog quiet;
    ListFilePieces pieces(quiet, pieceSize);
    Read read;
    EXPECT_TRUE(pieces.open(path.string().c_str(), encoding, skip));
    std::string buffer(readSize, '\0');
    for (std::size_t got; (got = pieces.read(buffer.data(), buffer.size())) != 0;) read.bytes.append(buffer, 0, got);
    EXPECT_FALSE(pieces.failed());
    read.refused = pieces.refused();
    read.problem = pieces.problem();
    read.unconvertible = pieces.unconvertible();
    read.looksLikeUtf8 = pieces.looksLikeUtf8();
    return read;
}

// The words stage 1 reads, one a line, and whether a last line has its line
// feed, which the stage's count of the list's bytes includes.
std::string wordsOf(const std::string& list) {
    FilterReport report;
    return filterWordList(list, WordFilter{noLengthCut, false}, report);
}

const std::size_t pieceSizes[] = {1, 2, 3, 5, 16, 1 << 20};

TEST(ListFilePieces, GiveTheWordsOfTheWholeConvertedList) {
    const std::string lists[] = {
        "",
        "ala\nma\nkota\n",
        "zażółć\r\ngęślą\r\njaźń",     // CR LF, a last line without a line feed
        "\xEF\xBB\xBF" "ąę\nkot\r",  // a byte order mark at the start, a CR at the very end
        "ala\n\xEF\xBB\xBF" "kot\n",  // one further on is a character like any other: refused
        "a\r\r\nb\n\n\nłódź-bardzo-długie-słowo-ponad-piętnaście\nż",
        std::string("nul\0byte\nż\n", 12),
        "ñandú\nkot\ncafè\r\nżółw\nxñ",  // lines without a Windows-1250 form, left out on request
    };
    TemporaryFolder folder;
    for (const std::string& list : lists) {
        writeText(folder.file("lista.txt"), list);
        for (bool skip : {false, true}) {
            std::string whole, problem;
            UnconvertibleLines unconvertible;
            const bool loaded = loadWordList(folder.file("lista.txt").string().c_str(), ListEncoding::utf8, whole, problem, ConversionLog{}, &unconvertible, skip);
            for (std::size_t pieceSize : pieceSizes) {
                SCOPED_TRACE(testing::Message() << list << (skip ? " skipping" : "") << ", pieces of " << pieceSize);
                const Read read = readInPieces(folder.file("lista.txt"), ListEncoding::utf8, skip, pieceSize, 7);
                ASSERT_EQ(read.refused, !loaded);
                EXPECT_EQ(read.problem, problem);
                EXPECT_EQ(read.unconvertible.count, unconvertible.count);
                EXPECT_EQ(read.unconvertible.words, unconvertible.words);
                EXPECT_EQ(describe(read.unconvertible), describe(unconvertible));
                if (!loaded) continue;
                EXPECT_EQ(wordsOf(read.bytes), wordsOf(whole));
                EXPECT_TRUE(read.bytes.empty() || read.bytes.back() == '\n');
            }
        }
    }
}

TEST(ListFilePieces, RefuseAsTheWholeListIsRefusedWhereverThePiecesEnd) {
    const struct {
        std::string list;
        std::string described;
    } cases[] = {
        {"ala\nkot\xFF\n", "line 2, column 4: not UTF-8"},
        {"ñ\nab\ncd\nè\nef\n\xC5", "line 6, column 1: not UTF-8"},  // after lines of another kind, cut at the end
        {"ok\nñ\nè\nø\nå\n", "4 lines hold a character without a Windows-1250 form: line 2, column 1: 'ñ' (U+00F1); "
                             "line 3, column 1: 'è' (U+00E8); line 4, column 1: 'ø' (U+00F8); ..."},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        writeText(folder.file("zla.txt"), c.list);
        for (std::size_t pieceSize : pieceSizes) {
            SCOPED_TRACE(testing::Message() << c.list << ", pieces of " << pieceSize);
            const Read read = readInPieces(folder.file("zla.txt"), ListEncoding::utf8, false, pieceSize, 1 << 20);
            EXPECT_TRUE(read.refused);
            EXPECT_EQ(read.problem, folder.file("zla.txt").string() + ": " + c.described);
        }
    }
}

TEST(ListFilePieces, GiveAWindows1250ListAsItStandsAndTellWhetherItLooksLikeUtf8) {
    const std::string lists[] = {"zażółć\ngęślą\n", "za\xBF\xF3\xB3\xE6\n", "ala\nkot\n", "gęś\n\x9C\n", "kot\nżółw", "ż\n\xC5"};
    TemporaryFolder folder;
    for (const std::string& list : lists) {
        writeText(folder.file("lista.txt"), list);
        for (std::size_t readSize : {1, 3, 1 << 20}) {
            SCOPED_TRACE(testing::Message() << list << ", reads of " << readSize);
            const Read read = readInPieces(folder.file("lista.txt"), ListEncoding::windows1250, false, 1 << 20, readSize);
            EXPECT_EQ(read.bytes, list);
            EXPECT_FALSE(read.refused);
            EXPECT_EQ(read.looksLikeUtf8, looksLikeUtf8(list));
        }
    }
}

TEST(ListFilePieces, SayWhenTheFileCannotBeOpened) {
    CapturedLogs logs;
    TemporaryFolder folder;
    ListFilePieces pieces(logs);
    EXPECT_FALSE(pieces.open(folder.file("brak.txt").string().c_str(), ListEncoding::utf8));
    EXPECT_NE(logs.errors().find("brak.txt"), std::string::npos);
}

}  // namespace

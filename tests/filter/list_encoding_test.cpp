// UTF-8 lists turned into Windows-1250, and the place of what cannot be.
#include <gtest/gtest.h>

#include "filter/list_encoding.h"
#include "filter/list_file.h"
#include "test_support.h"

namespace {

TEST(Utf8List, EveryPolishLetterGetsItsWindows1250Byte) {
    std::string out;
    EncodingProblem problem;
    ASSERT_TRUE(utf8ListToWindows1250("ąćęłńóśźż\nĄĆĘŁŃÓŚŹŻ\r\nzażółć gęślą jaźń\n", out, problem)) << describe(problem);
    // Line ends pass through as they stand: the CR LF after the capitals is still 0D 0A.
    const Bytes expected = hex("B9 E6 EA B3 F1 F3 9C 9F BF 0A A5 C6 CA A3 D1 D3 8C 8F AF 0D 0A"
                               " 7A 61 BF F3 B3 E6 20 67 EA 9C 6C B9 20 6A 61 9F F1 0A");
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);
}

TEST(Utf8List, DropsAByteOrderMarkAtTheStartOnly) {
    std::string out;
    EncodingProblem problem;
    ASSERT_TRUE(utf8ListToWindows1250("\xEF\xBB\xBF" "ala\n", out, problem));
    EXPECT_EQ(out, "ala\n");
    EXPECT_FALSE(utf8ListToWindows1250("ala\n\xEF\xBB\xBFkot\n", out, problem));
    EXPECT_EQ(describe(problem), "line 2, column 1: U+FEFF has no Windows-1250 form");
}

TEST(Utf8List, NamesTheLineAndColumnOfWhatCannotBeConverted) {
    struct Case {
        std::string text;
        std::string described;
    };
    const Case cases[] = {
        {"ala\nkot\nżółжw\n", "line 3, column 4: U+0436 has no Windows-1250 form"},
        {"ñ\n", "line 1, column 1: U+00F1 has no Windows-1250 form"},
        {"a\r\nb\r\nc😀\r\n", "line 3, column 2: U+1F600 has no Windows-1250 form"},
        {"ala\n\xFFkot\n", "line 2, column 1: not UTF-8"},
        {"ąb\xC4", "line 1, column 3: not UTF-8"},             // cut inside a sequence
        {"a\xC0\xAF\n", "line 1, column 2: not UTF-8"},         // an overlong form
    };
    for (const Case& c : cases) {
        std::string out;
        EncodingProblem problem;
        EXPECT_FALSE(utf8ListToWindows1250(c.text, out, problem)) << c.text;
        EXPECT_EQ(describe(problem), c.described) << testing::PrintToString(c.text);
    }
}

// Lines holding a character without a Windows-1250 form: all counted, the
// first few kept with their place, left out on request; bytes that are not
// UTF-8 refuse the list wherever they stand.
TEST(Utf8List, CountsAndLeavesOutTheLinesOfUnconvertibleCharacters) {
    struct Case {
        const char* name;
        std::string text;
        bool converted;      // with skipUnconvertible
        std::string out;     // then
        std::size_t count;
        // The text of the lines in UTF-8, without the line end: cafè CR LF gives cafè. At most
        // three are expected, even where count is 5.
        std::vector<std::string> words;
        std::string described;  // the lines, or the problem when not converted
    };
    const Case cases[] = {
        {"between_good_lines", "ala\nñandú\nkot\ncafè\r\nżółw\n", true, "ala\nkot\n\xBF\xF3\xB3w\n", 2, {"ñandú", "cafè"},
         "2 lines hold a character without a Windows-1250 form: line 2, column 1: 'ñ' (U+00F1); line 4, column 4: 'è' (U+00E8)"},
        {"first_and_last_without_a_line_feed", "ñ\nab\nxñ", true, "ab\n", 2, {"ñ", "xñ"},
         "2 lines hold a character without a Windows-1250 form: line 1, column 1: 'ñ' (U+00F1); line 3, column 2: 'ñ' (U+00F1)"},
        {"one_line", "ab\nkożуch\n", true, "ab\n", 1, {"kożуch"}, "line 2, column 4: 'у' (U+0443) has no Windows-1250 form"},
        {"first_few_named", "ñ\nè\nø\nü\nå\nï\nok\n", true, "\xFC\nok\n", 5, {"ñ", "è", "ø"},
         "5 lines hold a character without a Windows-1250 form: line 1, column 1: 'ñ' (U+00F1); line 2, column 1: 'è' (U+00E8); "
         "line 3, column 1: 'ø' (U+00F8); ..."},
        {"invisible_ones_by_code_point", "a\u202eb\n\u200bc\n", true, "", 2, {"a\u202eb", "\u200bc"},
         "2 lines hold a character without a Windows-1250 form: line 1, column 2: U+202E; line 2, column 1: U+200B"},
        {"not_utf8_after_them", "ñ\nab\n\xFF\n", false, "", 0, {}, "line 3, column 1: not UTF-8"},
    };
    for (const Case& c : cases) {
        std::string out;
        EncodingProblem problem;
        UnconvertibleLines lines;
        ASSERT_EQ(utf8ListToWindows1250(c.text, out, problem, &lines, true), c.converted) << c.name;
        if (!c.converted) {
            EXPECT_EQ(describe(problem), c.described) << c.name;
            // After a refusal only the problem is compared, so the out, count and words of such a
            // case are not checked.
            continue;
        }
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_EQ(lines.count, c.count) << c.name;
        EXPECT_EQ(lines.words, c.words) << c.name;
        EXPECT_EQ(describe(lines), c.described) << c.name;
        // Without skipping: refused at the first, every line still counted.
        UnconvertibleLines counted;
        // A separate object leaves lines as the skipping call filled it, for the comparisons
        // below; problem is shared, and from here on holds this refusal.
        EXPECT_FALSE(utf8ListToWindows1250(c.text, out, problem, &counted)) << c.name;
        EXPECT_EQ(counted.count, c.count) << c.name;
        // front() needs an entry, so each case marked converted must have at least one
        // unconvertible line.
        EXPECT_EQ(problem.line, lines.first.front().line) << c.name;
        EXPECT_EQ(problem.codePoint, lines.first.front().codePoint) << c.name;
    }
}

TEST(LooksLikeUtf8, TellsAUtf8ListFromAWindows1250One) {
    EXPECT_TRUE(looksLikeUtf8("zażółć\ngęślą\n"));
    EXPECT_FALSE(looksLikeUtf8("za\xBF\xF3\xB3\xE6\n"));  // the same word in Windows-1250
    EXPECT_FALSE(looksLikeUtf8("ala\nkot\n"));              // nothing to tell by
    // One stray byte decides for the whole list: 9C can only continue a sequence, so the valid gęś
    // before it does not help.
    EXPECT_FALSE(looksLikeUtf8("gęś\n\x9C\n"));
}

TEST(LoadWordList, ConvertsOnlyWhenAskedAndNamesTheFileOnAProblem) {
    CapturedLogs logs;
    TemporaryFolder folder;
    writeText(folder.file("utf8.txt"), "gęś\n");
    std::string bytes, problem;
    // The encoding names what the file holds. As windows1250 its bytes come back unchanged, C4 99
    // and C5 9B still in pairs; as utf8 they become EA and 9C.
    ASSERT_TRUE(loadWordList(folder.file("utf8.txt").string().c_str(), ListEncoding::windows1250, bytes, problem, logs));
    EXPECT_EQ(bytes, "g\xC4\x99\xC5\x9B\n");
    ASSERT_TRUE(loadWordList(folder.file("utf8.txt").string().c_str(), ListEncoding::utf8, bytes, problem, logs));
    EXPECT_EQ(bytes, "g\xEA\x9C\n");

    writeText(folder.file("bad.txt"), "ok\nżж\n");
    EXPECT_FALSE(loadWordList(folder.file("bad.txt").string().c_str(), ListEncoding::utf8, bytes, problem, logs));
    EXPECT_EQ(problem, folder.file("bad.txt").string() + ": line 2, column 2: 'ж' (U+0436) has no Windows-1250 form");

    // problem still holds the message about bad.txt, so the empty string below shows that the call
    // resets it. A file that cannot be opened is reported through the log instead.
    EXPECT_FALSE(loadWordList(folder.file("missing.txt").string().c_str(), ListEncoding::utf8, bytes, problem, logs));
    EXPECT_EQ(problem, "");
    EXPECT_NE(logs.errors().find("missing.txt"), std::string::npos);
}

}  // namespace

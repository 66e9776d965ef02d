// The slo binary itself: exit codes, reports and files, as a dictionary
// maker meets them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "slo_run.h"
#include "test_support.h"

namespace {

using Outcome = SloOutcome;

// GoogleTest builds a new fixture for each test, so files carry over from one slo call to the next
// within a test but not between tests. File names given to the helpers and to slo are relative to
// the same folder.
class SloCommand : public ::testing::Test {
protected:
    Outcome slo(const std::string& arguments) { return runSlo(folder.path(), arguments); }
    std::string text(const std::string& name) {
        Bytes bytes = readBytes(folder.file(name));
        // Built from a pair of iterators, so the zero bytes of a dictionary or graph are kept and
        // two binary files can be compared as strings.
        return std::string(bytes.begin(), bytes.end());
    }
    void write(const std::string& name, const std::string& content) { writeText(folder.file(name), content); }
    bool exists(const std::string& name) { return fileExists(folder.file(name)); }

    TemporaryFolder folder;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every Polish letter, in UTF-8, with words of many lengths.
const std::string polishUtf8 =
    "ą\nć\nę\nł\nń\nó\nś\nź\nż\nzażółć\ngęślą\njaźń\nźdźbło\nżółtość\nkonstantynopolitańczykowianeczka\n"
    "wyindywidualizowaliśmy\nmąż\nbóbr\nkonstantynopol\nniezłomność\n";

// Of the 20 words, 4 have more than 7 letters. Length is counted in letters, not in UTF-8 bytes:
// żółtość has 7 letters in 12 bytes and must stay.
TEST_F(SloCommand, ConvertsAUtf8ListCutByLengthThenChecksAndListsIt) {
    write("polish.txt", polishUtf8);
    Outcome converted = slo("convert polish.txt slownik.slo --encoding utf-8 --max-length 7");
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_TRUE(contains(converted.out, "Words of at most 7 letters: 16 kept, 4 longer ones dropped.")) << converted.out;

    Outcome checked = slo("check polish.txt slownik.slo --encoding utf-8 --max-length 7");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_TRUE(contains(checked.out, "exactly the 16 words")) << checked.out;

    // Against the whole list, the two longer words of at most 15 letters are missing.
    Outcome whole = slo("check polish.txt slownik.slo --encoding utf-8");
    // These are konstantynopol with 14 letters and niezłomność with 11. The other two long words
    // pass 15 letters and are dropped from the list as well, so they are not missing. Status 1
    // means that the comparison was made and found a difference.
    EXPECT_EQ(whole.status, 1);
    EXPECT_TRUE(contains(whole.out, "Missing from the dictionary: 2, e.g. ")) << whole.out;

    Outcome listed = slo("words slownik.slo --encoding utf-8");
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::istringstream lines(listed.out);
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);) words.push_back(line);
    // The words come in the dictionary's order, not the list's, so both sides are sorted by bytes
    // before they are compared.
    std::sort(words.begin(), words.end());
    std::vector<std::string> expected = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "zażółć", "gęślą", "jaźń",
                                         "źdźbło", "żółtość", "mąż", "bóbr"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(words, expected);

    // Without --encoding the words come as Windows-1250 bytes.
    Outcome raw = slo("words slownik.slo");
    // B9 is ą and BF is ż in Windows-1250. The rfind from position 0 covers mąż as the first word,
    // with no line feed before it.
    EXPECT_TRUE(contains(raw.out, "\nm\xB9\xBF\n") || raw.out.rfind("m\xB9\xBF\n", 0) == 0) << raw.out;
}

TEST_F(SloCommand, RefusesACharacterOutsideWindows1250AndWritesNothing) {
    write("list.txt", "ala\nkożуch\n");  // a Cyrillic у
    Outcome outcome = slo("convert list.txt slownik.slo --encoding utf-8 --graph slowa.nsk");
    EXPECT_EQ(outcome.status, 1);
    // The column counts characters: у is the fourth, though ż before it takes two bytes in UTF-8.
    EXPECT_EQ(outcome.err,
              "slo: list.txt: line 2, column 4: 'у' (U+0443) has no Windows-1250 form; nothing written (--skip-unconvertible "
              "leaves out the word holding it)\n");
    EXPECT_FALSE(exists("slownik.slo"));
    // The graph was asked for too, so the refusal has to come before either output is opened.
    EXPECT_FALSE(exists("slowa.nsk"));

    // With a file already under the output's name, the refusal must leave its old content, not an
    // empty or missing file.
    write("slownik.slo", "old");
    EXPECT_EQ(slo("convert list.txt slownik.slo --encoding utf-8").status, 1);
    EXPECT_EQ(text("slownik.slo"), "old");
    EXPECT_EQ(slo("check list.txt slownik.slo --encoding utf-8").status, 2);  // could not compare
}

// A list of another language: every line holding a character without a
// Windows-1250 form counted, the first few named, and the words left out on
// request, the same for convert and check.
TEST_F(SloCommand, CountsAndSkipsTheWordsOfCharactersWithoutAWindows1250Form) {
    write("en.txt", "cab\nBuñuel\ncafè\r\nżółw\nza\u202e\nnaïve\n");
    Outcome refused = slo("convert en.txt en.slo --encoding utf-8");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "slo: en.txt: 4 lines hold a character without a Windows-1250 form: line 2, column 3: 'ñ' (U+00F1); line 3, column 4: "
              "'è' (U+00E8); line 5, column 3: U+202E; ...; nothing written (--skip-unconvertible leaves out the 4 words holding them)\n");
    EXPECT_FALSE(exists("en.slo"));

    Outcome skipped = slo("convert en.txt en.slo --encoding utf-8 --skip-unconvertible");
    ASSERT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_TRUE(contains(skipped.out, "4 words hold a character without a Windows-1250 form, left out; for example: Buñuel, cafè, "
                                      "za\\u202e\n"))
        << skipped.out;
    EXPECT_TRUE(contains(skipped.out, "The list for stage 1 holds 2 of 6 words.")) << skipped.out;
    // cab and żółw are the two left of six: ż, ó and ł all have a Windows-1250 form.
    EXPECT_EQ(slo("words en.slo --encoding utf-8").out, "cab\nżółw\n");
    EXPECT_EQ(slo("check en.txt en.slo --encoding utf-8 --skip-unconvertible").status, 0);
    Outcome unchecked = slo("check en.txt en.slo --encoding utf-8");
    // Without the option the list cannot be converted, so there is nothing to compare: status 2,
    // not the 1 of a difference.
    EXPECT_EQ(unchecked.status, 2);
    EXPECT_TRUE(contains(unchecked.err, "(--skip-unconvertible leaves out the 4 words holding them)\n")) << unchecked.err;
}

TEST_F(SloCommand, CountsUnplayableWordsAndSkipsThemOnRequest) {
    write("list.txt", "ala\nAla\nkot\nvat\nma\nOla\n");
    Outcome kept = slo("convert list.txt all.slo");
    ASSERT_EQ(kept.status, 0) << kept.err;
    // Capitals and v have no letter code. Such words are counted and reported but kept unless
    // --skip-unplayable is given.
    EXPECT_TRUE(contains(kept.out, "3 words hold a letter without a letter code")) << kept.out;
    EXPECT_TRUE(contains(kept.out, "for example: Ala, vat, Ola")) << kept.out;
    EXPECT_EQ(slo("check list.txt all.slo").status, 0);

    Outcome skipped = slo("convert list.txt playable.slo --skip-unplayable");
    ASSERT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_TRUE(contains(skipped.out, ", left out; for example: Ala, vat, Ola")) << skipped.out;
    EXPECT_TRUE(contains(skipped.out, "The list for stage 1 holds 3 of 6 words.")) << skipped.out;
    EXPECT_EQ(slo("words playable.slo").out, "ala\nma\nkot\n");  // the root list in trie order: a, m, k
    // check must be given the same filter as convert. Without it, as in the next call, the words
    // left out on purpose count as missing.
    EXPECT_EQ(slo("check list.txt playable.slo --skip-unplayable").status, 0);
    Outcome differs = slo("check list.txt playable.slo");
    EXPECT_EQ(differs.status, 1);
    EXPECT_TRUE(contains(differs.out, "Missing from the dictionary: 2")) << differs.out;  // Ala and Ola are one game word

    // Code 0 comes out as '?', which reads back as the same game word.
    write("back.txt", slo("words all.slo").out);
    EXPECT_EQ(slo("check back.txt all.slo").status, 0);
}

// The same four words with two kinds of line end must give the same bytes, both straight through
// stage 1 and through the filter that --max-length switches on.
TEST_F(SloCommand, FiltersACrLfListToTheSameDictionaryAsTheStages) {
    // The word "kot\r" (a CR of its own before the line end) keeps its CR
    // through the filtered list.
    write("lf.txt", "ala\nkot\r\r\nmama\npies\n");
    write("crlf.txt", "ala\r\nkot\r\r\nmama\r\npies\r\n");
    ASSERT_EQ(slo("convert lf.txt lf.slo").status, 0);
    ASSERT_EQ(slo("convert crlf.txt crlf.slo").status, 0);
    ASSERT_EQ(slo("convert crlf.txt filtered.slo --max-length 15").status, 0);
    // Dictionaries are compared byte for byte, which is stricter than check: the order and layout
    // of the records must agree too.
    EXPECT_EQ(text("crlf.slo"), text("lf.slo"));
    EXPECT_EQ(text("filtered.slo"), text("lf.slo"));
    EXPECT_EQ(slo("check crlf.txt filtered.slo").status, 0);
    EXPECT_EQ(slo("check lf.txt filtered.slo").status, 0);
    Outcome cut = slo("convert crlf.txt cut.slo --skip-unplayable --max-length 3");
    ASSERT_EQ(cut.status, 0) << cut.err;
    // kot is not among the words: the CR it keeps makes it four letters long and unplayable. mama
    // and pies are over the limit of 3.
    EXPECT_EQ(slo("words cut.slo").out, "ala\n");
}

// Lists saved by Windows editors often end without a line feed.
TEST_F(SloCommand, ALastLineWithoutALineFeedIsAWordForEveryCommand) {
    write("list.txt", "ab\r\ncd");
    write("ab.txt", "ab\n");
    // The four options take the list by different routes, and the unfinished last line has to
    // survive on each.
    for (const std::string options : {"", " --max-length 2", " --encoding utf-8", " --minimal"}) {
        Outcome converted = slo("convert list.txt x.slo" + options);
        ASSERT_EQ(converted.status, 0) << options << converted.err;
        EXPECT_TRUE(contains(converted.out, "Ostatnie slowo: cd\nIlosc slow:2\n")) << options << converted.out;
        EXPECT_EQ(slo("words x.slo").out, "ab\ncd\n") << options;
        // Cuts --minimal off the end, as that option concerns the writing of a dictionary. For the
        // other options find gives npos, and substr then returns the whole string.
        EXPECT_EQ(slo("check list.txt x.slo" + options.substr(0, options.find(" --minimal"))).status, 0) << options;
    }
    ASSERT_EQ(slo("convert ab.txt ab.slo").status, 0);
    // Shows that check reads the last line too: if it lost cd, the list would seem equal to ab.slo
    // and the status would be 0.
    Outcome differs = slo("check list.txt ab.slo --max-length 2");
    EXPECT_EQ(differs.status, 1);
    EXPECT_TRUE(contains(differs.out, "Missing from the dictionary: 1, e.g. cd")) << differs.out;
}

// A CR LF list cut before its last LF reads as the whole list on every
// route: the last CR ends the line, it is no letter of an unplayable word.
TEST_F(SloCommand, ACarriageReturnAtTheVeryEndEndsTheLastLine) {
    write("whole.txt", "ab\r\ncd\r\n");
    write("cut.txt", "ab\r\ncd\r");
    ASSERT_EQ(slo("convert whole.txt whole.slo").status, 0);
    for (const std::string options : {"", " --max-length 2", " --skip-unplayable", " --encoding utf-8", " --minimal"}) {
        Outcome converted = slo("convert cut.txt x.slo" + options);
        ASSERT_EQ(converted.status, 0) << options << converted.err;
        EXPECT_TRUE(contains(converted.out, "Ostatnie slowo: cd\nIlosc slow:2\n")) << options << converted.out;
        // A CR taken as part of the last word would show up here, since it has no letter code and
        // cd would be reported as unplayable.
        EXPECT_FALSE(contains(converted.out, "without a letter code")) << options << converted.out;
        EXPECT_EQ(slo("words x.slo").out, "ab\ncd\n") << options;
        const std::string checked = options.substr(0, options.find(" --minimal"));
        // The cut list is checked against the dictionary of the whole one, not against its own, so
        // a mistake shared by convert and check cannot hide.
        EXPECT_EQ(slo("check cut.txt whole.slo" + checked).status, 0) << options;
    }
    // Stage 1 by itself, without convert around it, must come to the same graph bytes.
    ASSERT_EQ(slo("stage1 cut.txt cut.nsk").status, 0);
    ASSERT_EQ(slo("stage1 whole.txt whole.nsk").status, 0);
    EXPECT_EQ(text("cut.nsk"), text("whole.nsk"));
}

// The counts of what was dropped are the same on every route through convert.
TEST_F(SloCommand, ReportsDroppedWordsOnEveryRoute) {
    write("list.txt", "a\nkot\nkonstantynopolitanczyk\n");
    // The long word has 22 letters. With no --max-length the count comes in stage 1's Polish line,
    // even when another filter is on; with it, the filter's English line reports. At a limit of 1
    // only a stays, so kot is dropped as well and the plural is used.
    const struct {
        const char* options;
        const char* report;
    } cases[] = {
        {"", "Pominalem 1 slow dluzszych niz 15 znakow\n"},
        {" --encoding utf-8", "Pominalem 1 slow dluzszych niz 15 znakow\n"},
        {" --skip-unplayable", "Pominalem 1 slow dluzszych niz 15 znakow\n"},
        {" --max-length 15", "Words of at most 15 letters: 2 kept, 1 longer one dropped.\n"},
        {" --max-length 1", "Words of at most 1 letter: 1 kept, 2 longer ones dropped.\n"},
    };
    for (const auto& c : cases) {
        Outcome outcome = slo(std::string("convert list.txt x.slo") + c.options);
        EXPECT_EQ(outcome.status, 0) << c.options << outcome.err;
        EXPECT_TRUE(contains(outcome.out, c.report)) << c.options << "\n" << outcome.out;
    }
}

TEST_F(SloCommand, HintsAtUtf8WhenAListLooksLikeIt) {
    write("list.txt", "zażółć\n");
    Outcome outcome = slo("convert list.txt x.slo");
    // The hint is advice and no refusal: the bytes are still taken as they are and the dictionary
    // is written.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "use --encoding utf-8")) << outcome.out;
    // This call does more than check the log: it writes x.slo anew from the decoded list. The
    // check below needs that, for a dictionary made from the raw bytes would agree with the raw
    // list.
    EXPECT_FALSE(contains(slo("convert list.txt x.slo --encoding utf-8").out, "use --encoding utf-8"));
    // check, given the list as it was converted, differs and says why.
    Outcome checked = slo("check list.txt x.slo");
    EXPECT_EQ(checked.status, 1);
    EXPECT_TRUE(contains(checked.out, "use --encoding utf-8")) << checked.out;
    EXPECT_FALSE(contains(slo("check list.txt x.slo --encoding utf-8").out, "use --encoding utf-8"));
}

// Counts of one are said in the singular, and words of a list are shown with
// their control bytes escaped, never sent to the terminal raw.
TEST_F(SloCommand, ReportsOneWordAndEscapesControlBytes) {
    // The second word is x, ESC, [, 2, J and y, six characters, so a limit of 4 drops it and keeps
    // kot.
    write("list.txt", "kot\nx\x1b[2Jy\n");
    Outcome converted = slo("convert list.txt x.slo --max-length 4");
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_TRUE(contains(converted.out, "1 kept, 1 longer one dropped.")) << converted.out;
    write("cr.txt", "a\rb\\c\n\x98\n");
    Outcome shown = slo("convert cr.txt y.slo");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(contains(shown.out, "2 words hold a letter without a letter code")) << shown.out;
    // The backslash of the word is doubled, so it can't be mistaken for the start of an escape
    // such as \\r. A byte with no short form is shown in hexadecimal.
    EXPECT_TRUE(contains(shown.out, "for example: a\\rb\\\\c, \\x98\n")) << shown.out;
    write("one.txt", "Kot\n");
    Outcome one = slo("convert one.txt z.slo");
    EXPECT_TRUE(one.out.starts_with("1 word holds a letter without a letter code")) << one.out;
    write("kot.txt", "kot\n");
    ASSERT_EQ(slo("convert kot.txt k.slo").status, 0);
    EXPECT_EQ(slo("check kot.txt k.slo").out, "The dictionary holds exactly the 1 word of the list, as the game sees them.\n");
    // y.slo comes from cr.txt above and holds two words for the game, a?b?c and ?, which gives the
    // plural beside the single word of the list.
    EXPECT_TRUE(contains(slo("check kot.txt y.slo").out, "differs from the list: 1 word in the list, 2 in the dictionary"));
}

TEST_F(SloCommand, TellsAboutWellFormedAndBrokenDictionaries) {
    write("list.txt", "abc\nadc\n");
    ASSERT_EQ(slo("convert list.txt slownik.slo").status, 0);
    Outcome info = slo("info slownik.slo");
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, "records: 7\nwords: 2\nroot letters: a\nlongest word: 3 letters (abc)\nwell formed: yes\n");

    std::string bytes = text("slownik.slo");
    // Records take 5 bytes, so the 7 of them make 35. Without the last 7 bytes 28 are left: 5
    // whole records and 3 bytes over.
    write("cut.slo", bytes.substr(0, bytes.size() - 7));
    Outcome cut = slo("info cut.slo");
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(contains(cut.out, "well formed: no")) << cut.out;
    EXPECT_TRUE(contains(cut.out, "incomplete record of 3 bytes")) << cut.out;
    // A broken dictionary gives 1 from info and words, but 2 from check, where 1 is kept for a
    // comparison that found differences.
    EXPECT_EQ(slo("words cut.slo").status, 1);
    EXPECT_EQ(slo("check list.txt cut.slo").status, 2);

    std::string cycle = bytes;
    // Byte 3 of record 4, at offset 23, is part of its link. Pointed at record 2, it makes a walk
    // down the trie come back to where it was, so commands have to detect the loop or they would
    // never end.
    cycle[4 * 5 + 3] = 2;  // c names the list of b and d again
    write("cycle.slo", cycle);
    Outcome looped = slo("info cycle.slo");
    EXPECT_EQ(looped.status, 1);
    EXPECT_TRUE(contains(looped.out, "a cycle through record")) << looped.out;
    Outcome listed = slo("words cycle.slo");
    EXPECT_EQ(listed.status, 1);
    // info gives its verdict on standard output, while words, which cannot do its work, reports on
    // standard error.
    EXPECT_TRUE(contains(listed.err, "not a well-formed dictionary: a cycle")) << listed.err;

    EXPECT_EQ(slo("info missing.slo").status, 1);
}

// Letters without a code are all code 0 to the game, so kAt and kBt are one
// word there, though the three stages' file keeps their paths apart: every
// command counts and shows it once.
TEST_F(SloCommand, EveryCommandCountsLookAlikeWordsOnce) {
    // Six lines, four words for the game: kAt and kBt are k?t, A and B are ?, kot is itself and Va
    // is ?a.
    write("list.txt", "kAt\nkBt\nkot\nA\nB\nVa\n");
    ASSERT_EQ(slo("convert list.txt stages.slo").status, 0);
    ASSERT_EQ(slo("convert list.txt minimal.slo --minimal").status, 0);

    Outcome info = slo("info stages.slo");
    EXPECT_EQ(info.status, 0) << info.err;
    // The paths line stands between words and root letters when the two counts differ, here 6
    // paths for 4 words.
    EXPECT_TRUE(contains(info.out, "words: 4\npaths: 6 (")) << info.out;
    EXPECT_TRUE(contains(info.out, "root letters: k ?\n")) << info.out;
    Outcome minimalInfo = slo("info minimal.slo");
    // The minimal layout has joined the paths that look alike, so root letters follows words at
    // once and no paths line is printed.
    EXPECT_TRUE(contains(minimalInfo.out, "words: 4\nroot letters: ")) << minimalInfo.out;
    EXPECT_FALSE(contains(minimalInfo.out, "paths:")) << minimalInfo.out;

    Outcome check = slo("check list.txt stages.slo");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_TRUE(contains(check.out, "exactly the 4 words")) << check.out;
    Outcome words = slo("words stages.slo");
    EXPECT_EQ(words.status, 0) << words.err;
    EXPECT_EQ(words.out, "k?t\nkot\n?\n?a\n");
    // In a pattern ? stands for any letter, so k?t finds kot as well as the word with a code 0 in
    // the middle.
    EXPECT_EQ(slo("find stages.slo 'k?t'").out, "k?t\nkot\n");
    EXPECT_EQ(slo("find stages.slo '?'").out, "?\n");
    // k?t is not found although k and t are on the rack: no tile there can stand for code 0.
    EXPECT_EQ(slo("find stages.slo --rack kota").out, "kot\n");
    // The two files differ in layout, but diff compares the words the game sees, so it finds
    // nothing and exits with 0.
    Outcome diff = slo("diff stages.slo minimal.slo");
    EXPECT_EQ(diff.status, 0) << diff.out;
    EXPECT_EQ(diff.out, "only in stages.slo: 0\nonly in minimal.slo: 0\n");
}

// 5 stems with the same 7 endings make 35 different words. The equal sets of endings are tails
// that a minimal layout can store once.
TEST_F(SloCommand, MinimalDictionaryPassesTheCheckAndIsNoLarger) {
    std::string list;
    for (const char* stem : {"kot", "pies", "mysz", "ptak", "ryba"})
        for (const char* ending : {"", "a", "y", "em", "om", "ami", "ach"}) list += std::string(stem) + ending + "\n";
    write("list.txt", list);
    ASSERT_EQ(slo("convert list.txt stages.slo").status, 0);
    Outcome minimal = slo("convert list.txt minimal.slo --minimal");
    ASSERT_EQ(minimal.status, 0) << minimal.err;
    EXPECT_TRUE(contains(minimal.out, "*** Minimal layout: ")) << minimal.out;
    // Equal size is accepted: the minimal layout must not be larger, but need not save anything.
    EXPECT_LE(text("minimal.slo").size(), text("stages.slo").size());
    EXPECT_EQ(slo("check list.txt minimal.slo").status, 0);
    Outcome info = slo("info minimal.slo");
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_TRUE(contains(info.out, "words: 35\n")) << info.out;
}

TEST_F(SloCommand, AListThatCannotBeReadFailsWithoutAFile) {
    Outcome plain = slo("convert missing.txt x.slo");
    EXPECT_EQ(plain.status, 1);
    // Without a filter stage 1 opens the list itself and reports on standard output; with
    // --max-length the list is read before stage 1, and the error goes to standard error.
    EXPECT_TRUE(contains(plain.out, "ZLE OTWARTY")) << plain.out;  // stage 1's own report, as before
    Outcome filtered = slo("convert missing.txt x.slo --max-length 5");
    EXPECT_EQ(filtered.status, 1);
    EXPECT_TRUE(contains(filtered.err, "can't open file 'missing.txt'")) << filtered.err;
    EXPECT_EQ(slo("check missing.txt x.slo").status, 2);
    EXPECT_FALSE(exists("x.slo"));
}

// Limits of 1 and 15 are accepted elsewhere in these tests, so 0 and 16 are the nearest values
// outside the range. list.txt exists, so a missing list is not what fails the convert cases.
TEST_F(SloCommand, UsageErrorsExitWithTwo) {
    write("list.txt", "ala\n");
    for (const char* arguments : {"convert list.txt x.slo --max-length 0", "convert list.txt x.slo --max-length 16",
                                  "convert list.txt x.slo --encoding latin2", "convert list.txt x.slo --minimal --order x.sas",
                                  "words", "check list.txt", "info", "words x.slo --encoding cp852"}) {
        Outcome outcome = slo(arguments);
        // Status 2 sets a wrong command line apart from a run that failed. x.slo does not exist,
        // yet words with an unknown encoding gives 2 and not 1, so the arguments are judged before
        // a file is opened.
        EXPECT_EQ(outcome.status, 2) << arguments;
    }
    EXPECT_FALSE(exists("x.slo"));
}

}  // namespace

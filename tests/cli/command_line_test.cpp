// slo find and slo diff as a dictionary maker runs them, checked against
// the words slo words lists, on the sample list and on generated lists; and
// what slo answers before any command runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "stage_runs.h"
#include "test_support.h"

namespace {

// Runs the slo program through the shell in a temporary folder and checks its exit status,
// standard output and error text. Tests that need a dictionary first call convert, which writes a
// list, converts it and returns the words slo words prints; plain matchers and set operations then
// work out from those words or from the lists what find and diff must show. A run overwrites
// out.txt and err.txt, and an Outcome keeps their text, so earlier results stay usable after later
// runs.
struct Outcome {
    int status;
    std::string out, err;
    // Splits at line ends: a closing newline adds no empty line, and empty output gives no lines
    // at all.
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) all.push_back(line);
        return all;
    }
};

class FindAndDiff : public testing::Test {
protected:
    // The arguments go into a shell command as they are, so callers must quote patterns holding *
    // or ? themselves. When output names another target, out.txt is not written and out holds what
    // an earlier run left there; use only status and err then.
    Outcome slo(const std::string& arguments, const std::string& output = "out.txt") {
        std::string command = "cd '" + folder.path().string() + "' && '" SLO_BINARY "' " + arguments + " >" + output + " 2>err.txt";
        int raw = std::system(command.c_str());
        // The shell hands on the status of slo as its last command. -1 stands for a shell that did
        // not exit normally, and no test expects it.
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text("out.txt"), text("err.txt")};
    }
    std::string text(const std::string& name) {
        Bytes bytes = readBytes(folder.file(name));
        return std::string(bytes.begin(), bytes.end());
    }
    // The list converted, and the words slo words lists for it.
    std::vector<std::string> convert(const std::string& list, const std::string& dictionary, const std::string& options = "") {
        writeText(folder.file(dictionary + ".txt"), list);
        Outcome converted = slo("convert " + dictionary + ".txt " + dictionary + " " + options);
        EXPECT_EQ(converted.status, 0) << converted.err;
        Outcome listed = slo("words " + dictionary);
        EXPECT_EQ(listed.status, 0) << listed.err;
        return listed.lines();
    }
    std::string sample() {
        Bytes bytes = readBytes(sourcePath("data/slowa-win.txt"));
        return std::string(bytes.begin(), bytes.end());
    }

    // The test library makes a new fixture object for each test, so each one has a folder object
    // of its own and must convert the dictionaries it needs.
    TemporaryFolder folder;
};

// Glob matching over the bytes slo words writes, the plain recursive way.
bool globMatches(std::string_view pattern, std::string_view word) {
    // A star either matches nothing and is dropped, or takes one letter and stays. So k?t* fits
    // kota: k, then ? for o, then t, and the star takes a before it is dropped at the end of the
    // word.
    if (pattern.empty()) return word.empty();
    if (pattern[0] == '*') return globMatches(pattern.substr(1), word) || (!word.empty() && globMatches(pattern, word.substr(1)));
    if (word.empty() || (pattern[0] != '?' && pattern[0] != word[0])) return false;
    return globMatches(pattern.substr(1), word.substr(1));
}

std::vector<std::string> matching(const std::vector<std::string>& words, const std::string& pattern) {
    std::vector<std::string> kept;
    for (const std::string& word : words)
        if (globMatches(pattern, word)) kept.push_back(word);
    return kept;
}

TEST_F(FindAndDiff, FindListsTheSampleWordsThatMatchInFileOrder) {
    std::vector<std::string> words = convert(sample(), "sample.slo");
    ASSERT_GT(words.size(), 7000u);
    // Patterns in Windows-1250 bytes, as the terminal of a Windows-1250 system gives them.
    for (const std::string pattern : {"k?t*", "*\xB3o*", "*o\x9C\xE6", "??", "a*a*a", "*ka", "????????????????", "zzz*"}) {
        Outcome found = slo("find sample.slo '" + pattern + "'");
        std::vector<std::string> expected = matching(words, pattern);
        EXPECT_EQ(found.lines(), expected) << pattern;
        // Finding nothing gives 1, not 0. The sixteen question marks lead there, as a stored word
        // has at most 15 letters.
        EXPECT_EQ(found.status, expected.empty() ? 1 : 0) << pattern << found.err;
    }
    Outcome limited = slo("find sample.slo '*ka' --limit 3");
    std::vector<std::string> endingInKa = matching(words, "*ka");
    // With more than 3 matches the limit really cuts something, and begin() + 3 below stays inside
    // the vector.
    ASSERT_GT(endingInKa.size(), 3u);
    EXPECT_EQ(limited.lines(), std::vector<std::string>(endingInKa.begin(), endingInKa.begin() + 3));
}

TEST_F(FindAndDiff, FindWithARackGivesTheWordsLaidFromItLongestFirst) {
    std::vector<std::string> words = convert(sample(), "sample.slo");
    const std::string rack = "akotr?e";
    auto laidFrom = [&](const std::string& word) {
        std::multiset<char> tiles(rack.begin(), rack.end());
        for (char letter : word) {
            if (letter == '?') return false;  // code 0: no tile lays it
            // The letter's own tile goes first and the blank only when there is none. For kotek
            // the tiles k, o, t and e are used, and the second k takes the blank; a further letter
            // without a tile would fail. Erasing by iterator removes one tile, not all equal ones.
            auto tile = tiles.find(letter);
            if (tile == tiles.end()) tile = tiles.find('?');
            if (tile == tiles.end()) return false;
            tiles.erase(tile);
        }
        return true;
    };
    std::vector<std::string> expected;
    std::copy_if(words.begin(), words.end(), std::back_inserter(expected), laidFrom);
    // The stable sort keeps words of equal length in file order, which the output must follow too.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    ASSERT_GT(expected.size(), 3u);

    Outcome found = slo("find sample.slo --rack '" + rack + "'");
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.lines(), expected);
    Outcome limited = slo("find sample.slo --rack '" + rack + "' --limit 2");
    // The limit applies after the ordering by length: these are the two longest words, not the
    // first two met in the file.
    EXPECT_EQ(limited.lines(), std::vector<std::string>(expected.begin(), expected.begin() + 2));
    // With a pattern too, a word must fit both.
    Outcome both = slo("find sample.slo '*a' --rack '" + rack + "'");
    std::vector<std::string> endingInA;
    for (const std::string& word : expected)
        if (word.back() == 'a') endingInA.push_back(word);
    EXPECT_EQ(both.lines(), endingInA);
}

TEST_F(FindAndDiff, FindTakesAndGivesUtf8WhenAsked) {
    // The literal is split after \xB9 because d is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    convert("\xBF\xF3\xB3w\n\xBF\xF3\xB3ty\nkot\n\xBF\xB9""dza\n", "polish.slo");  // żółw żółty kot żądza
    Outcome found = slo("find polish.slo 'żół*' --encoding utf-8");
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.lines(), (std::vector<std::string>{"żółw", "żółty"}));
    Outcome rack = slo("find polish.slo --rack 'tyółż?' --encoding utf-8");
    // żółty uses five tiles, while żółw needs the blank for its w. The longer word comes first
    // here, though the search by pattern above lists żółw first.
    EXPECT_EQ(rack.lines(), (std::vector<std::string>{"żółty", "żółw"}));
    // Without --encoding the UTF-8 bytes are no letters of the game, and the error says what to do.
    Outcome refused = slo("find polish.slo 'żół*'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("use --encoding utf-8"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
}

TEST_F(FindAndDiff, FindAndDiffSayWhatIsWrongWithExit2) {
    convert("abc\nadc\n", "small.slo");
    std::string barren = sourcePath("tests/fuzz_findings/fixtures/barren-paths.slo").string();
    struct Case {
        std::string arguments;
        std::string error;
    };
    const Case cases[] = {
        {"find missing.slo 'a*'", "can't open file 'missing.slo'"},
        {"find '" + barren + "' '*'", "holds more than 100000000 words or paths; not listed"},
        {"find small.slo 'Kot'", "the pattern holds 'K', which is not a letter of the game (the game's letters: a ą b"},
        {"find small.slo --rack 'a-b'", "the rack holds '-', which is not a letter of the game"},
        {"find small.slo ''", "the pattern is empty"},
        {"find small.slo '*' --limit 0", "slo: --limit: '0' is not a number of words, 1 or more (slo find --help tells more)\n"},
        {"diff small.slo missing.slo", "can't open file 'missing.slo'"},
        {"diff '" + barren + "' small.slo", "holds more than 100000000 words or paths; not listed"},
        {"diff small.slo", "slo: NEW is required (slo diff --help tells more)\n"},
    };
    for (const Case& example : cases) {
        Outcome run = slo(example.arguments);
        EXPECT_EQ(run.status, 2) << example.arguments;
        // An expected text that ends in a newline must be the whole error output; any other need
        // only occur in it.
        if (example.error.ends_with('\n'))
            EXPECT_EQ(run.err, example.error) << example.arguments;
        else
            EXPECT_NE(run.err.find(example.error), std::string::npos) << example.arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << example.arguments;
    }
    // Words that cannot reach standard output are trouble, not "none found" or "different".
    convert("abd\n", "other.slo");
    // Each write to /dev/full fails for lack of space. Without that failure find would exit with 0
    // and diff with 1, as abd is in one dictionary only, so status 2 shows that the write error
    // wins over the result.
    for (const char* arguments : {"find small.slo '*'", "diff small.slo other.slo"}) {
        Outcome full = slo(arguments, "/dev/full");
        EXPECT_EQ(full.status, 2) << arguments;
        EXPECT_NE(full.err.find("can't write to standard output"), std::string::npos) << arguments << ": " << full.err;
    }
}

TEST_F(FindAndDiff, DiffListsTheWordsOnlyInEachOfGeneratedLists) {
    std::mt19937 random(1414);
    for (int round = 0; round < 3; ++round) {
        std::string list = randomList(random, 300, "abcko\xB3\xBF", 8);
        std::string removed, added = randomList(random, 20, "abcdk", 6);
        std::istringstream lines(list);
        std::string kept;
        int at = 0;
        for (std::string word; std::getline(lines, word); ++at) (at % 7 == 0 ? removed : kept) += word + "\n";
        convert(list, "old.slo");
        convert(kept + added, "new.slo");
        // Every letter has a code and no word is longer than 15: the lists' own words are the dictionaries'.
        auto wordsOf = [](const std::string& text) {
            std::istringstream stream(text);
            std::set<std::string> words;
            for (std::string word; std::getline(stream, word);) words.insert(word);
            return words;
        };
        std::set<std::string> oldSet = wordsOf(list), newSet = wordsOf(kept + added);
        std::set<std::string> onlyOld, onlyNew;
        std::set_difference(oldSet.begin(), oldSet.end(), newSet.begin(), newSet.end(), std::inserter(onlyOld, onlyOld.end()));
        std::set_difference(newSet.begin(), newSet.end(), oldSet.begin(), oldSet.end(), std::inserter(onlyNew, onlyNew.end()));
        ASSERT_FALSE(onlyOld.empty());

        Outcome diff = slo("diff old.slo new.slo");
        EXPECT_EQ(diff.status, 1) << diff.err;
        std::vector<std::string> shown = diff.lines();
        // The two count lines are read by index next, so too short an output must end the test
        // here.
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], "only in old.slo: " + std::to_string(onlyOld.size()));
        EXPECT_EQ(shown[1], "only in new.slo: " + std::to_string(onlyNew.size()));
        std::set<std::string> shownOld, shownNew;
        for (std::size_t line = 2; line < shown.size(); ++line) {
            ASSERT_TRUE(shown[line].rfind("< ", 0) == 0 || shown[line].rfind("> ", 0) == 0) << shown[line];
            (shown[line][0] == '<' ? shownOld : shownNew).insert(shown[line].substr(2));
        }
        // The sets below would hide a word shown twice; the number of lines, two counts and one
        // line a word, does not.
        EXPECT_EQ(shown.size(), 2 + onlyOld.size() + onlyNew.size()) << "each word once";
        EXPECT_EQ(shownOld, onlyOld);
        EXPECT_EQ(shownNew, onlyNew);
    }
}

TEST_F(FindAndDiff, DiffFindsTheSampleEqualInBothLayoutsAndShowsUtf8) {
    convert(sample(), "stages.slo");
    convert(sample(), "minimal.slo", "--minimal");
    // The two files are built with different options, yet diff must find no difference, since it
    // compares words and not records.
    Outcome same = slo("diff stages.slo minimal.slo");
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "only in stages.slo: 0\nonly in minimal.slo: 0\n");

    convert(sample() + "\xBF\xF3\xB3wik\n", "more.slo");  // żółwik
    Outcome more = slo("diff stages.slo more.slo --encoding utf-8");
    EXPECT_EQ(more.status, 1);
    EXPECT_EQ(more.out, "only in stages.slo: 0\nonly in more.slo: 1\n> żółwik\n");
}

TEST_F(FindAndDiff, SloAnswersItsVersionAndNamesAnUnknownCommand) {
    Outcome version = slo("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "slo " SLO_VERSION "\n");

    Outcome unknown = slo("fnd small.slo");
    EXPECT_EQ(unknown.status, 2);
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves its end open.
    EXPECT_EQ(unknown.err.rfind("slo: unknown command 'fnd'; the commands are stage1, stage2, stage3, convert, words, check, info, "
                                "find, diff", 0), 0u) << unknown.err;
    EXPECT_EQ(unknown.out, "");

    // The help's option column holds only the options' names and values.
    Outcome help = slo("convert --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("Excludes"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("(not with --order)"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("temporary folder"), std::string::npos) << help.out;
    Outcome check = slo("check --help");
    EXPECT_NE(check.out.find("Exit status: 0 when the dictionary holds exactly the list's words, 1 when they differ, 2 when"),
              std::string::npos)
        << check.out;
    Outcome both = slo("convert a.txt a.slo --minimal --order a.sas");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--minimal excludes --order"), std::string::npos) << both.err;
}

// A file name that starts with - is read as an option: the message says so
// and how to give it, and an option mistyped is named as such.
TEST_F(FindAndDiff, NamesAFileTakenForAnOption) {
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"convert -lista.txt x.slo",
         "slo: '-lista.txt' was read as an option, and convert has none of that name; for a file of that name write "
         "./-lista.txt, or put -- before the file names (slo convert --help tells more)\n"},
        {"check list.txt -x.slo",
         "slo: '-x.slo' was read as an option, and check has none of that name; for a file of that name write ./-x.slo, or put "
         "-- before the file names (slo check --help tells more)\n"},
        {"convert list.txt x.slo --max-lenght 3", "slo: convert has no option --max-lenght (slo convert --help tells more)\n"},
    };
    for (const auto& c : cases) {
        Outcome run = slo(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.err, c.error) << c.arguments;
        // A refused command must not leave a dictionary behind.
        EXPECT_FALSE(fileExists(folder.file("x.slo")));
    }
    // These runs come after the loop because the first of them makes the x.slo that the loop
    // expects to be absent. After -- every argument is a file name, and ./ works because the
    // argument no longer starts with a dash.
    writeText(folder.file("-lista.txt"), "kot\n");
    EXPECT_EQ(slo("convert -- -lista.txt x.slo").status, 0);
    EXPECT_EQ(slo("convert ./-lista.txt y.slo").status, 0);
}

}  // namespace

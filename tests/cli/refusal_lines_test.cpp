// Every refusal of the stages says on standard error, in one line after
// "slo: ", which file, what is wrong with it and that nothing was written,
// beside the code in the log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "slo_run.h"
#include "test_support.h"

namespace {

// One case runs in a fresh folder that already holds slowa.txt, slowa.nsk and slowa.sas: first
// prepare, then slo with arguments. The log is matched at its end, standard error from first byte
// to last, so a change in the wording of a message breaks its case here.
struct RefusalLine {
    const char* name;
    // Must exit with 0, or the test stops before the refusal is tried; a case that needs no
    // further file passes "true".
    const char* prepare;    // shell commands making the files (slo the program)
    const char* arguments;  // slo's
    const char* logCode;    // the log's last line
    // Held without its line feed, which the test adds before it compares.
    const char* line;       // standard error, whole
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalLine. Without it a failing case would be shown as the raw bytes of the struct's pointers.
void PrintTo(const RefusalLine& param, std::ostream* out) { *out << param.name; }

class RefusalLines : public ::testing::TestWithParam<RefusalLine> {};

// The two words ab and ac give a graph and an order file that are sound, which the cases then cut
// short or pair with the wrong partner. The ASSERTs on the preparation keep a failed setup from
// passing for the refusal under test.
TEST_P(RefusalLines, NameTheFileAndTheFault) {
    TemporaryFolder folder;
    writeText(folder.file("slowa.txt"), "ab\nac\n");
    ASSERT_EQ(runSlo(folder.path(), "stage1 slowa.txt slowa.nsk").status, 0);
    ASSERT_EQ(runSlo(folder.path(), "stage2 slowa.nsk slowa.sas").status, 0);
    // The shell function lets prepare say plain slo, and "$@" hands its arguments on unsplit. The
    // && chain makes the status cover cd and prepare alike. The folder's path stands in single
    // quotes, so it may hold spaces but no single quote.
    ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && slo() { '" SLO_BINARY "' \"$@\"; } && " + GetParam().prepare).c_str()), 0);
    SloOutcome outcome = runSlo(folder.path(), GetParam().arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.out.ends_with(std::string(GetParam().logCode) + "\n")) << outcome.out;
    EXPECT_EQ(outcome.err, std::string(GetParam().line) + "\n");
    EXPECT_FALSE(fileExists(folder.file("x.slo")));
}

// The figures follow from records of 10 bytes, counted from 0, and order entries of 4. The first
// printf makes 20 bytes, two records, and the byte 5 in the second is the link that record 1 is
// blamed for. slowa.nsk loses 3 bytes and ends 7 bytes into its last record. The graph of kot
// needs three entries, just as slowa.sas has, so that case gets past the count and fails on the
// order. The lambda's names must be unique and made of letters, digits and underscores, as
// GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalLines,
    ::testing::Values(
        RefusalLine{"link_past_the_records", "printf '\\0\\0\\0\\0\\0\\0\\0\\0NZ\\0\\0\\0\\0\\0\\0\\0\\5Na' > zly.nsk",
                    "stage2 zly.nsk x.sas", "ZLY PLIK DAWGA",
                    "slo: zly.nsk is not a graph file written by stage 1: record 1 links to 5, past the file's 2 records; nothing written"},
        RefusalLine{"graph_cut_in_a_record", "head -c -3 slowa.nsk > ciety.nsk", "stage3 ciety.nsk slowa.sas x.slo", "ZLY PLIK DAWGA",
                    "slo: ciety.nsk is not a graph file written by stage 1: record 2 links to 3, past the file's 3 records "
                    "(the file ends 7 bytes into a record); nothing written"},
        RefusalLine{"list_as_graph", "true", "stage2 slowa.txt x.sas", "ZLY PLIK DAWGA",
                    "slo: slowa.txt is not a graph file written by stage 1: its 6 bytes are less than one record of 10; "
                    "nothing written"},
        RefusalLine{"order_of_another_graph", "printf 'kot\\n' > inne.txt && slo stage1 inne.txt inne.nsk >/dev/null",
                    "stage3 inne.nsk slowa.sas x.slo", "ZLY PLIK SASIADOW",
                    "slo: slowa.sas is not the order file stage 2 writes for inne.nsk: the entry at byte 4 (record 3) breaks the order of the graph's keys; "
                    "nothing written"},
        RefusalLine{"order_one_entry_short", "head -c -4 slowa.sas > krotki.sas", "stage3 slowa.nsk krotki.sas x.slo",
                    "ZLY PLIK SASIADOW",
                    "slo: krotki.sas is not the order file stage 2 writes for slowa.nsk: it holds 2 entries where the graph needs 3; "
                    "nothing written"},
        RefusalLine{"graph_without_words", ": > pusta.txt && slo stage1 pusta.txt pusta.nsk >/dev/null && slo stage2 pusta.nsk pusta.sas",
                    "stage3 pusta.nsk pusta.sas x.slo", "BRAK SLOW",
                    "slo: pusta.nsk holds no word, and a dictionary needs at least one; nothing written"},
        RefusalLine{"list_without_words", ": > pusta.txt", "convert pusta.txt x.slo", "BRAK SLOW",
                    "slo: pusta.txt holds no word of at most 15 bytes, and a dictionary needs at least one; nothing written"},
        RefusalLine{"list_without_words_kept", "printf 'kotek\\nABC\\n' > duze.txt", "convert duze.txt x.slo --max-length 3 --skip-unplayable",
                    "BRAK SLOW",
                    "slo: duze.txt holds no word of at most 3 letters that the game can play, and a dictionary needs at least one; "
                    "nothing written"}),
    [](const ::testing::TestParamInfo<RefusalLine>& info) { return info.param.name; });

}  // namespace

// A plain TEST can share the suite name with the TEST_P above because the parameterised suite is
// registered with its prefix, as Cases/RefusalLines. Without a prefix GoogleTest would object to
// two fixture classes in one suite.
TEST(RefusalLines, InfoOfABrokenDictionary) {
    TemporaryFolder folder;
    writeText(folder.file("pusty.slo"), "");
    SloOutcome outcome = runSlo(folder.path(), "info pusty.slo");
    EXPECT_EQ(outcome.status, 1);
    // An empty file has 0 records, below the least of 3. info writes no file, so its line lacks
    // the "nothing written" of the others.
    EXPECT_EQ(outcome.err, "slo: pusty.slo is not a well-formed dictionary: fewer than 3 records\n");
}

TEST(RefusalLines, ReportsOfTheFileLayerStartWithSlo) {
    TemporaryFolder folder;
    SloOutcome outcome = runSlo(folder.path(), "stage2 brak.nsk x.sas");
    EXPECT_EQ(outcome.status, 1);
    // Error 2 is ENOENT, and the text after it is the system's own, so this comparison expects the
    // C library's English wording.
    EXPECT_EQ(outcome.err, "slo: can't open file 'brak.nsk' (error 2: No such file or directory)\n");
}

namespace {

// Random words share few tails: 420,000 of them take some 2.2 million
// records in the stages' layout, 1.7 million in the minimal one.
std::string randomWords() {
    // The seed is fixed, so the list is the same on each run; the exact 1,705,443 records expected
    // below depend on it. It must not be 0, since xor and shifts would then give 0 for ever.
    std::uint32_t state = 12345;
    // The state is captured by reference, so one sequence runs on through lengths and letters.
    // Swapping, adding or dropping a call changes the words that follow and with them the expected
    // record count.
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2 to the 32nd gives a value below 1, so random() * 23 cut to an integer is 0
        // to 22, a valid index into the 23 letters.
        return state / 4294967296.0;
    };
    const std::string letters = "abcdefghijklmnoprstuwyz";
    std::string list;
    for (int word = 0; word < 420000; ++word) {
        // The length is drawn once, as the loop starts: 8 plus 0 to 6, so 8 to 14 letters, and no
        // word is lost to the limit of 15.
        for (int length = 8 + static_cast<int>(random() * 7); length > 0; --length)
            list += letters[static_cast<std::size_t>(random() * 23)];
        list += '\n';
    }
    return list;
}

// Words of 15 letters from all 32 lower-case letters with a code: so many
// distinct lists that the merge refuses them before it merges anything.
std::string randomLongWords(int count) {
    // Unsigned arithmetic wraps at 32 bits, which is the modulus this generator relies on; the
    // fixed start makes the list repeatable.
    std::uint32_t state = 7;
    const std::string letters = "abcdefghijklmnoprstuwyz\xb9\xe6\xea\xb3\xf1\xf3\x9c\xbf\x9f";
    std::string list;
    for (int word = 0; word < count; ++word) {
        for (int letter = 0; letter < 15; ++letter) {
            state = state * 69069 + 1;
            // The top byte is used because the low bits of such a generator repeat after a few
            // steps. Its 256 values divide evenly among the 23 plain and 9 accented letters, 8 for
            // each of the 32.
            list += letters[(state >> 24) % letters.size()];
        }
        list += '\n';
    }
    return list;
}

}  // namespace

// The distinct lists alone too many: the records they need at least, and no
// minimal layout tried, since it keeps every one of them too.
TEST(RefusalLines, TooManyDistinctListsSayTheRecordsTheyNeedAtLeast) {
    TemporaryFolder folder;
    writeText(folder.file("losowe.txt"), randomLongWords(222000));
    SloOutcome converted = runSlo(folder.path(), "convert losowe.txt x.slo");
    EXPECT_EQ(converted.status, 1);
    EXPECT_TRUE(converted.out.ends_with("ZA DUZO WEZLOW\n"));
    // Just the leading "2," is fixed, so the lower bound may be any figure in the two millions.
    EXPECT_TRUE(converted.err.starts_with("slo: x.slo would need at least 2,")) << converted.err;
    EXPECT_TRUE(converted.err.ends_with(" records, more than the 2,000,000 a dictionary holds; nothing written\n")) << converted.err;
    EXPECT_FALSE(fileExists(folder.file("x.slo")));
}

// More records than a dictionary holds: said once, with the records the
// minimal layout takes, which fits, by convert and by stage 3 alike.
TEST(RefusalLines, TooManyRecordsNamesTheMinimalLayoutThatFits) {
    TemporaryFolder folder;
    writeText(folder.file("losowe.txt"), randomWords());
    // Both routes must end in this same text, with only the output's name before it different. The
    // figure in it comes from randomWords() and appears again, without commas, in the last check
    // of this test; the two change together.
    const std::string line =
        "would need more than the 2,000,000 records a dictionary holds; nothing written (--minimal stores these words in 1,705,443 "
        "records)\n";
    SloOutcome converted = runSlo(folder.path(), "convert losowe.txt x.slo");
    EXPECT_EQ(converted.status, 1);
    EXPECT_TRUE(converted.out.ends_with("ZA DUZO WEZLOW\n"));
    EXPECT_EQ(converted.err, "slo: x.slo " + line);
    // Stages 1 and 2 must succeed on this list: the limit is one of the dictionary, so stage 3 is
    // the first to refuse.
    ASSERT_EQ(runSlo(folder.path(), "stage1 losowe.txt g.nsk").status, 0);
    ASSERT_EQ(runSlo(folder.path(), "stage2 g.nsk g.sas").status, 0);
    SloOutcome staged = runSlo(folder.path(), "stage3 g.nsk g.sas y.slo");
    EXPECT_EQ(staged.status, 1);
    EXPECT_TRUE(staged.out.ends_with("ZA DUZO WEZLOW\n"));
    EXPECT_EQ(staged.err, "slo: y.slo " + line);
    EXPECT_FALSE(fileExists(folder.file("x.slo")));
    EXPECT_FALSE(fileExists(folder.file("y.slo")));
    // This run checks that the advice in the message holds, and it has to come last: it names
    // x.slo as its output, which the check above wants absent.
    EXPECT_TRUE(runSlo(folder.path(), "convert losowe.txt x.slo --minimal").out.find("Minimal layout: 1705443 records") !=
                std::string::npos);
}

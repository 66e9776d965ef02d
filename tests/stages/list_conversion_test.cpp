// slo convert's step returns what it did: the files it put in place, the
// list's counts (handed on before stage 1's log), and what stopped it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stages/list_conversion.h"
#include "test_support.h"

namespace {

struct ConversionCase {
    const char* name;
    std::string list;  // UTF-8 when utf8
    bool utf8 = false;
    std::optional<std::size_t> maxLength;
    bool minimal = false;
    bool done = true;
    std::size_t read = 0, tooLong = 0, unplayable = 0, kept = 0;
    std::uint32_t skippedLongWords = 0;
    std::vector<std::string> words;  // the dictionary's, when done
    std::optional<Refusal::Reason> refusal;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class Conversion : public testing::TestWithParam<ConversionCase> {};

const ConversionCase cases[] = {
    {"AsItStands", lines({"kot", "ko\xb3", "abcdefghijklmnop", "x1"}), false, {}, false, true, 4, 0, 1, 4, 1, {"kot", "ko\xb3", "x1"}},
    {"CutToALength", lines({"kot", "koty", "las"}), false, 3, false, true, 3, 1, 0, 2, 0, {"kot", "las"}},
    {"Minimal", lines({"kot", "koty", "las"}), false, {}, true, true, 3, 0, 0, 3, 0, {"kot", "koty", "las"}},
    {"MinimalOfNoWords", lines({"abcdefghijklmnop"}), false, {}, true, false, 1, 0, 0, 1, 1, {}},
    {"NoWords", lines({"abcdefghijklmnop"}), false, {}, false, false, 1, 0, 0, 1, 1, {}, Refusal::Reason::noWords},
    {"Utf8", lines({"żuk", "las"}), true, {}, false, true, 2, 0, 0, 2, 0, {"\xbfuk", "las"}},
};

TEST_P(Conversion, ReturnsWhatItWroteAndCounted) {
    const ConversionCase& c = GetParam();
    CapturedLogs logs;
    TemporaryFolder folder;
    writeText(folder.file("slowa.txt"), c.list);
    ConvertOptions options;
    options.words = folder.file("slowa.txt").string();
    options.dictionary = folder.file("slownik.slo").string();
    options.graph = folder.file("slowa.nsk").string();
    options.encoding = c.utf8 ? ListEncoding::utf8 : ListEncoding::windows1250;
    options.maxLength = c.maxLength;
    options.minimal = c.minimal;
    int counted = 0, minimalWritten = 0;
    ConvertProgress progress{[&](const ConvertResult& so) {
                                 ++counted;
                                 EXPECT_EQ(so.report.filter.read, c.read);
                                 EXPECT_EQ(logs.messages(), "") << "the list's counts come before stage 1's log";
                             },
                             [&](const ConvertResult& so) {
                                 ++minimalWritten;
                                 EXPECT_TRUE(fileExists(options.dictionary));
                                 EXPECT_FALSE(fileExists(options.graph)) << "the graph is put in place after the dictionary";
                                 EXPECT_EQ(so.minimal, MinimalLayoutResult::done);
                             }};
    ConvertResult result = convertWordList(options, logs, progress);

    EXPECT_EQ(result.done, c.done);
    ASSERT_EQ(result.refusal.has_value(), c.refusal.has_value());
    if (c.refusal) {
        EXPECT_EQ(result.refusal->reason, *c.refusal);
        ASSERT_EQ(logs.refusals().size(), 1u) << "the log's refusal sink still gets it";
        EXPECT_EQ(logs.refusals()[0].reason, *c.refusal);
    }
    EXPECT_EQ(counted, 1);
    EXPECT_TRUE(result.listCounted);
    const FilterReport& filter = result.report.filter;
    EXPECT_EQ(filter.read, c.read);
    EXPECT_EQ(filter.tooLong, c.tooLong);
    EXPECT_EQ(filter.unplayable, c.unplayable);
    EXPECT_EQ(filter.kept, c.kept);
    EXPECT_EQ(result.report.stages.skippedLongWords, c.skippedLongWords);
    EXPECT_EQ(result.minimal.has_value(), c.minimal);
    EXPECT_EQ(minimalWritten, c.minimal && c.done ? 1 : 0);
    if (c.done) {
        EXPECT_EQ(result.written, (std::vector<std::string>{options.dictionary, options.graph}));
        EXPECT_EQ(dictionaryWordsOf(options.dictionary), gameWordsOf(c.words));
        EXPECT_TRUE(fileExists(options.graph));
    } else {
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(fileExists(options.dictionary));
        EXPECT_FALSE(fileExists(options.graph));
    }
    if (c.minimal) {
        if (c.done) EXPECT_EQ(minimalRecordsOf(options, logs), result.minimalReport.records);
        else EXPECT_EQ(result.minimal, MinimalLayoutResult::noWords);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, Conversion, testing::ValuesIn(cases), [](const auto& info) { return std::string(info.param.name); });

// A list that cannot be read as asked stops the step before stage 1, with
// why in the result and nothing written.
TEST(Conversion, AListThatCannotBeConvertedSaysWhyAndWritesNothing) {
    CapturedLogs logs;
    TemporaryFolder folder;
    writeText(folder.file("slowa.txt"), lines({"las", "\xe2\x88\x9e", "d\xc3\xa6m"}));
    ConvertOptions options;
    options.words = folder.file("slowa.txt").string();
    options.dictionary = folder.file("slownik.slo").string();
    options.encoding = ListEncoding::utf8;
    bool counted = false;
    ConvertResult result = convertWordList(options, logs, {[&](const ConvertResult&) { counted = true; }, {}});
    EXPECT_FALSE(result.done);
    EXPECT_FALSE(counted);
    EXPECT_FALSE(result.listCounted);
    EXPECT_NE(result.listProblem.find(options.words), std::string::npos) << result.listProblem;
    EXPECT_EQ(result.unconvertible.count, 2u);
    EXPECT_FALSE(fileExists(options.dictionary));

    options.skipUnconvertible = true;
    result = convertWordList(options, logs);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.unconvertible.count, 2u);
    EXPECT_EQ(result.report.filter.kept, 1u);
    EXPECT_EQ(dictionaryWordsOf(options.dictionary), gameWordsOf({"las"}));
}

// A Windows-1250 list whose letters without a code are UTF-8 says so.
TEST(Conversion, AWindows1250ListThatLooksLikeUtf8IsNoted) {
    CapturedLogs logs;
    TemporaryFolder folder;
    writeText(folder.file("slowa.txt"), lines({"\xc5\xbcuk", "las"}));
    ConvertOptions options;
    options.words = folder.file("slowa.txt").string();
    options.dictionary = folder.file("slownik.slo").string();
    ConvertResult result = convertWordList(options, logs);
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.listLooksLikeUtf8);
    options.encoding = ListEncoding::utf8;
    EXPECT_FALSE(convertWordList(options, logs).listLooksLikeUtf8);
}

}  // namespace

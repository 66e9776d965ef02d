// The dictionary and order files byte for byte, for the worked examples.
#include <gtest/gtest.h>

#include "conversion_files.h"
#include "stages/stages.h"

namespace {

// The dictionary is hex text of 5-byte records, a position in four bytes and then one more byte.
// In abc_adc records 2 and 3 both hold position 4: the c after b and the c after d share one
// record.
struct LayoutCase {
    const char* name;
    std::vector<std::string> words;
    const char* dictionary;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LayoutCase.
void PrintTo(const LayoutCase& param, std::ostream* out) { *out << param.name; }

class DictionaryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DictionaryLayout, MatchesTheWorkedExample) {
    CapturedLogs logs;
    ConversionFiles files;
    convertWords(files, GetParam().words, logs);
    Bytes written = readBytes(files.dictionary);
    EXPECT_EQ(written, hex(GetParam().dictionary));
    // Stops the test before the iterators below could leave a file that is too short.
    ASSERT_GE(written.size(), 15u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 5), hex("00 00 00 00 4B"));
    EXPECT_EQ(Bytes(written.end() - 10, written.end()), Bytes(10, 0));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DictionaryLayout,
    ::testing::Values(
        LayoutCase{"abc_adc", {"abc", "adc"},
                   "00 00 00 00 4B  00 00 00 02 27  00 00 00 04 03  00 00 00 04 2C  00 00 00 00 76"
                   "  00 00 00 00 00  00 00 00 00 00"},
        LayoutCase{"a", {"a"}, "00 00 00 00 4B  00 00 00 00 73  00 00 00 00 00  00 00 00 00 00"},
        LayoutCase{"ab_ac_b", {"ab", "ac", "b"},
                   "00 00 00 00 4B  00 00 00 03 01  00 00 00 00 75  00 00 00 00 4F  00 00 00 00 76"
                   "  00 00 00 00 00  00 00 00 00 00"},
        // Stage 2 puts node 1 before node 3 (equal keys stay in index order).
        LayoutCase{"ab_cb", {"ab", "cb"},
                   "00 00 00 00 4B  00 00 00 03 01  00 00 00 03 2A  00 00 00 00 75  00 00 00 00 00"
                   "  00 00 00 00 00"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(DictionaryLayout, FollowsAnOrderFileWithTheLaterOfTwoEqualKeysFirst) {
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, {"ab", "cb"}, logs);
    ASSERT_EQ(readBytes(files.order), orderFileBytes({2, 4, 1, 3}));
    // Nodes 1 and 3 are the a and the c, with a b each in nodes 2 and 4. With 3 first, the b of
    // node 1 is the one replaced, but redirecting starts at node 2, as in the reference merge.
    // Node 1 keeps its b, and the file has two records for b instead of one.
    writeBytes(files.order, orderFileBytes({2, 4, 3, 1}));
    ASSERT_EQ(runStage3(logs), 0);
    EXPECT_EQ(readBytes(files.dictionary),
              hex("00 00 00 00 4B  00 00 00 03 01  00 00 00 04 2A  00 00 00 00 75  00 00 00 00 75"
                  "  00 00 00 00 00  00 00 00 00 00"));
}

TEST(OrderFile, OfAbAcHoldsTheTwoLeavesThenTheirParent) {
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, {"ab", "ac"}, logs);
    // Four bytes an index: b is node 2, c node 3 and their parent a node 1.
    EXPECT_EQ(readBytes(files.order), hex("00 00 00 02  00 00 00 03  00 00 00 01"));
}

TEST(OrderFile, StoresIndicesInTheSignedDigitForm) {
    // 210 one-letter words: 210 leaves with key 0, so the order is 1 to 210.
    std::vector<std::string> words;
    // Runs from 0x21 to 0xF2, so no byte repeats or ends a line, and each word adds a leaf of its
    // own.
    for (int byte = 0x21; words.size() < 210; ++byte) words.push_back(std::string(1, static_cast<char>(byte)));
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, words, logs);
    Bytes order = readBytes(files.order);
    ASSERT_EQ(order.size(), 4u * 210);
    // Each byte is a signed digit: 0x80 is -128, so 128 is written as 1 * 256 - 128. Nodes count
    // from 1, which puts node 128 at position 127.
    EXPECT_EQ(Bytes(order.begin() + 4 * 127, order.begin() + 4 * 128), hex("00 00 01 80"));  // node 128
    // 0xC8 is -56, and 256 - 56 = 200.
    EXPECT_EQ(Bytes(order.begin() + 4 * 199, order.begin() + 4 * 200), hex("00 00 01 C8"));  // node 200
}

}  // namespace

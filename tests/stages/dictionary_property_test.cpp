// Over generated lists and the shipped sample: the dictionary holds exactly
// the list's words as the game sees them, in a layout the game can walk.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "check/dictionary_reader.h"
#include "conversion_files.h"
#include "random_words.h"
#include "stages/dictionary_file.h"

namespace {

void expectDictionaryOf(const ConversionFiles& files, const std::vector<std::string>& words, const std::string& log) {
    std::vector<DictionaryRecord> records;
    std::size_t trailing = 0;
    ASSERT_TRUE(readDictionaryFile(files.dictionary.string().c_str(), records, trailing, ConversionLog{}));
    EXPECT_EQ(trailing, 0u);
    EXPECT_EQ(records.size(), std::size_t{liveCountLogged(log)} + 2);
    EXPECT_EQ(checkDictionaryShape(records), std::vector<std::string>{});
    EXPECT_EQ(distinctDictionaryWordsOf(files.dictionary), gameWordsOf(words));
}

// Words of 0 to 15 bytes (a few longer ones, which stage 1 leaves out) over
// the coded letters, over bytes without a code or over both, with duplicates,
// prefixes of earlier words and words holding the byte X. Short words over
// a few letters give many lists with several letters without a code.
std::vector<std::string> generatedList(std::uint32_t seed) {
    struct Flavour {
        std::string alphabet;
        std::uint32_t longest;
    };
    const Flavour flavours[] = {{codedLetters(), 15},  {bytesWithoutACode(), 15}, {codedLetters() + bytesWithoutACode(), 15},
                                {allListBytes(), 15},  {"abcXA", 15},              {"abAvX", 6}};
    const Flavour& flavour = flavours[seed % 6];
    RandomWords random(seed);
    std::vector<std::string> words = {"BMX", "DirectX"};
    const std::size_t count = 1 + random.below(4000);
    while (words.size() < count) {
        std::uint32_t kind = random.below(100);
        if (kind < 10) {
            words.push_back(words[random.below(static_cast<std::uint32_t>(words.size()))]);
        } else if (kind < 25) {
            const std::string& earlier = words[random.below(static_cast<std::uint32_t>(words.size()))];
            words.push_back(earlier.substr(0, random.below(static_cast<std::uint32_t>(earlier.size()) + 1)));
        } else if (kind < 28) {
            std::string word = random.word(flavour.alphabet, random.below(flavour.longest));
            word.insert(random.below(static_cast<std::uint32_t>(word.size()) + 1), 1, 'X');
            words.push_back(word);
        } else if (kind < 29) {
            words.push_back(random.word(flavour.alphabet, 16 + random.below(10)));
        } else {
            words.push_back(random.word(flavour.alphabet, random.below(flavour.longest + 1)));
        }
    }
    return words;
}

class GeneratedList : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(GeneratedList, DictionaryHoldsExactlyItsWords) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = generatedList(GetParam());
    convertWords(files, words, logs);
    expectDictionaryOf(files, words, logs.messages());
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedList, ::testing::Range<std::uint32_t>(1, 37));

std::vector<std::string> wordsOfFile(const std::filesystem::path& list) {
    std::ifstream in(list, std::ios::binary);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) words.push_back(line);
    return words;
}

}  // namespace

TEST(ShippedSample, DictionaryHoldsExactlyItsWords) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = wordsOfFile(sourcePath("data/slowa-win.txt"));
    ASSERT_GT(words.size(), 8000u);
    convertWords(files, words, logs);
    expectDictionaryOf(files, words, logs.messages());
}

// A live node whose letter is the byte X is placed like any other.
TEST(LetterX, WordsWithTheByteXKeepTheirPlace) {
    CapturedLogs logs;
    ConversionFiles files;
    const std::vector<std::string> words = {"BMX", "DirectX", "X", "XX", "aX", "Xa", "box"};
    convertWords(files, words, logs);
    expectDictionaryOf(files, words, logs.messages());
}

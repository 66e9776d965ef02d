// The whole log of stages 2 and 3 for a small list, and a repeated stage 3.
#include <gtest/gtest.h>

#include "conversion_files.h"
#include "stages/stages.h"

namespace {

// The log part that stages 2 and 3 share for the trie of abc and adc, whose nodes are 0 the root,
// 1 a, 2 b, 3 c, 4 d and 5 the second c. Height 0 covers both c nodes and node 0, whose own links
// are zero; height 1 covers b and d, height 2 covers a: 3 + 2 + 1 = 6.
std::string signaturesLog() {
    std::string log = lines({"  Obliczanie glebokosci synow", "   W sumie stanow zerowych: 3 ", "  Obliczanie gleb. zakonczone",
                             "   Mamy 3 wezlow o gleb synow = 0 ", "   Mamy 2 wezlow o gleb synow = 1 ",
                             "   Mamy 1 wezlow o gleb synow = 2 "});
    // A kept word has at most 15 bytes, so heights run from 0 to 14, and each has its line even
    // when the count is 0.
    for (int height = 3; height <= 14; ++height) log += "   Mamy 0 wezlow o gleb synow = " + std::to_string(height) + " \n";
    return log + lines({"   W sumie: 6 ", "  Obliczanie sumy liter synow", " Srednia ilosc liter synow= 2, najwieksza: 9 ",
                        "  Koniec obliczania sumy liter synow", "  Rozpoczynam obliczanie wartosci haszujacych ",
                        "   Zakonczylem obliczanie haszujacych wezlow w 0 sekund"});
}

}  // namespace

TEST(StageLog, Stage2OfAbcAdc) {
    CapturedLogs logs;
    ConversionFiles files;
    writeText(files.words, "abc\nadc\n");
    ASSERT_EQ(runStage1(logs), 0);
    // Stage 1 must run first to write the graph file that stage 2 reads; its messages are dropped
    // so that the comparison covers stage 2 alone.
    logs.clear();
    ASSERT_EQ(runStage2(logs), 0);
    EXPECT_EQ(logs.messages(),
              lines({cp1250("*** Rozpoczynam wyliczanie sąsiadow w  DAWGu "), "***Wczytuje z pliku Dawgowego ", "Ilosc wezlow 6"}) +
                  signaturesLog() +
                  lines({"  Rozpoczynam sortowanie wezlow", "   Zakonczylem sortowanie wezlow w 0 sekund",
                         "*** Zapisuje sasiadow z DAWGa na dysk", "Zapisalem sasiadow z DAWGA w 0 sekund",
                         cp1250("*** Znalazłem sąsiadów w DAWGu w 0 sekund")}));
    EXPECT_EQ(logs.errors(), "");
    // Four bytes per node, node 0 left out. Lower heights come first: 3 and 5, then 2 and 4, then
    // 1, so the two equal c nodes stand side by side.
    EXPECT_EQ(readBytes(files.order), hex("00 00 00 03  00 00 00 05  00 00 00 02  00 00 00 04  00 00 00 01"));
}

// The two c leaves are equal, so one is removed and 6 - 1 = 5 nodes stay alive. The WZ lines
// number the four besides node 0.
TEST(StageLog, Stage3OfAbcAdc) {
    CapturedLogs logs;
    ConversionFiles files;
    prepareGraphAndOrder(files, {"abc", "adc"}, logs);
    logs.clear();
    ASSERT_EQ(runStage3(logs), 0);
    EXPECT_EQ(logs.messages(),
              lines({"*** Rozpoczynam kompaktowanie DAWGa ", "***Wczytuje z pliku Dawgowego ", "Ilosc wezlow 6",
                     "*** Wczytuje sasiadow z DAWGa na dysk", "Wczytalem sasiadow z DAWGA w 0 sekund"}) +
                  signaturesLog() +
                  lines({"  Rozpoczynam laczenie wezlow", "  Rozpoczynam usuwanie wezlow",
                         cp1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia 1"),
                         "  Zmienilem sasiadow w - usunalem 1 ", cp1250("  Odnajduję martwe węzły "),
                         cp1250("  Odnalazłem 1 martwych wezlow (zywych jest 5) "),
                         "  Polaczylem sasiadow w 0 sekund - usunalem 1 ", "   Przepisuje DAWG->kDAWG",
                         "WZ: 1)syn 2 a  kon 0 ost 1", "WZ: 2)syn 4 b  kon 0 ost 0", "WZ: 3)syn 0 d  kon 0 ost 1",
                         "WZ: 4)syn 0 c  kon 1 ost 1", "   Przepisalem DAWG->kDAWG", "*** Zapisuje kDAWGa na dysk",
                         "Zapisalem kDAWGA w 0 sekund", cp1250("*** Skompaktowałem DAWGa w 0 sekund")}));
    EXPECT_EQ(logs.errors(), "");
}

TEST(StageLog, Stage3TwiceGivesTheSameFileAndLog) {
    CapturedLogs logs;
    ConversionFiles files;
    // 37 first letters times 6 second letters give 222 words, all ending in k, so the trie has
    // many equal branches to merge.
    prepareGraphAndOrder(files, [] {
        std::vector<std::string> words;
        for (char first : codedLetters())
            for (char second : std::string("aeiouy")) words.push_back({first, second, 'k'});
        return words;
    }(), logs);
    logs.clear();
    ASSERT_EQ(runStage3(logs), 0);
    const std::string firstLog = logs.messages();
    const Bytes firstDictionary = readBytes(files.dictionary);
    // The second run reads the same graph and order files again, so state left over from the first
    // run could show as a difference.
    logs.clear();
    ASSERT_EQ(runStage3(logs), 0);
    EXPECT_EQ(logs.messages(), firstLog);
    EXPECT_EQ(readBytes(files.dictionary), firstDictionary);
    // Two empty files would compare equal as well, hence the check on the size.
    EXPECT_GT(firstDictionary.size(), 15u);
}

// The three arrows: what each copies into the path buffers, the stage-2
// question, the busy cursor, the log the window shows and the files made.

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstring>

#include "app/command_ids.h"
#include "app/window_logs.h"
#include "stages/window_paths.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "stages/stages.h"
#include "text/windows1250.h"
#include "window_fixture.h"

namespace {

// The plain words share beginnings and endings, and the others need letters outside ASCII, so both
// the graph and the encoding have something to work on.
const std::vector<std::string> sampleWords = {"abc", "adc", "zęby", "źrebię", "żaba", "abcd"};

// One word a line in Windows-1250, where each letter takes one byte: "żaba" is four bytes here but
// five in UTF-8.
std::string sampleList() {
    std::string list;
    for (const std::string& word : sampleWords) list += cp1250(word) + "\n";
    return list;
}

const wxString stage2Caption = wxString::FromUTF8("Wyszukiwanie optymalnych sąsiadów");
const wxString stage2Message = wxString::FromUTF8(
    "Ta czynność może zająć dużo czasu - ok 1 godziny na procesorze 1700Mhz !\nCzy chcesz kontynuować ? ");

std::vector<bool> busyDuringRun;
// The stage reads its clock while it works, so each reading is a chance to note whether the busy
// cursor is on. The time returned never changes, which makes every duration in the log 0 seconds.
long recordingClock() {
    busyDuringRun.push_back(wxIsBusy());
    return 1000;
}
// The same fixed time without the notes, for use once the busy cursor has been checked.
long frozenClock() { return 1000; }

// The core's own log and files for the sample, made without the window.
struct ReferenceRun {
    // Kept as the Windows-1250 bytes the stages log, so it must be converted before it is compared
    // with the window's text.
    std::string log;
    Bytes graph, order, dictionary;
};

// Runs the three stages in order, since stage 2 reads the graph of stage 1, and stage 3 reads both
// earlier files. It points the shared path buffers into the given folder, so a caller must expect
// their old contents to be gone.
ReferenceRun referenceRun(const std::filesystem::path& folder) {
    writeText(folder / "slowa-win.txt", sampleList());
    ReferenceRun run;
    {
        CapturedLogs logs;
        setAllPaths(folder / "slowa-win.txt", folder / "slowa.nsk", folder / "slowa.sas", folder / "slownik.slo");
        EXPECT_EQ(runStage1(logs), 0);
        EXPECT_EQ(runStage2(logs), 0);
        EXPECT_EQ(runStage3(logs), 0);
        run.log = logs.messages();
    }
    run.graph = readBytes(folder / "slowa.nsk");
    run.order = readBytes(folder / "slowa.sas");
    run.dictionary = readBytes(folder / "slownik.slo");
    return run;
}

// Gives all four buffers a known text, so that a later check can tell a buffer that was written
// from one left alone. The text must fit the buffers, as strcpy does not check.
void fillPathBuffers(const char* text) {
    for (char* buffer : {pathText, pathGraph, pathOrder, pathDictionary}) std::strcpy(buffer, text);
}

}  // namespace

// The same words are converted twice, once by the stages alone and once through the window's
// arrows, and the logs and all three files must agree.
TEST_F(WindowTest, ArrowsConvertAListWithTheCoresWholeLog) {
    TemporaryFolder elsewhere;
    const ReferenceRun reference = referenceRun(elsewhere.path());
    writeText(folder.file("slowa-win.txt"), sampleList());
    openWindow();  // after the reference run, so the window's log sinks are the ones in place

    busyDuringRun.clear();
    frame->stageLog().clock = recordingClock;
    press(idStage1);
    EXPECT_EQ(shown(logAfterStart()), (lines({"0)abc", "Otwarto w 0 sekund", "W sumie 1", "Ostatnie slowo: abcd", "Ilosc slow:6",
                                      "Robie DAWGA", "W sumie utworzylem 21 wezlow w DAWGU", "Zrobilem DAWGA w 0 sekund",
                                      "*** Zapisuje DAWGa na dysk", "Zapisalem DAWGA w 0 sekund "})));
    // Without this check the count below would also be zero, and pass, if the clock had never been
    // called.
    ASSERT_FALSE(busyDuringRun.empty());
    EXPECT_EQ(std::count(busyDuringRun.begin(), busyDuringRun.end(), false), 0) << "no busy cursor while stage 1 ran";
    EXPECT_FALSE(wxIsBusy());

    ShownMessage question;
    {
        // Only the dialog is answered here; the stage runs inside the same press, so it has
        // finished when this line ends.
        wxTEST_DIALOG(press(idStage2), AnswerMessage(question, wxID_YES));
    }
    EXPECT_EQ(question.caption, stage2Caption);
    EXPECT_EQ(question.message, stage2Message);
    EXPECT_EQ(question.style & (wxYES_NO | wxOK | wxCANCEL), wxYES_NO);
    EXPECT_TRUE(question.style & wxICON_NONE);
    EXPECT_FALSE(question.style & (wxICON_QUESTION | wxICON_INFORMATION | wxICON_WARNING | wxICON_ERROR));
    press(idStage3);
    EXPECT_FALSE(wxIsBusy());
    frame->stageLog().clock = frozenClock;

    const wxString log = logAfterStart();
    EXPECT_EQ(shown(log), windows1250ToUtf8(reference.log));
    // The comparison above only shows that the two logs agree. These searches pin the Polish
    // wording itself, accented letters included.
    EXPECT_NE(log.Find(utf8("*** Znalazłem sąsiadów w DAWGu w 0 sekund\n")), wxNOT_FOUND);
    EXPECT_NE(log.Find(utf8("  Odnajduję martwe węzły \n")), wxNOT_FOUND);
    EXPECT_NE(log.Find(utf8("*** Skompaktowałem DAWGa w 0 sekund\n")), wxNOT_FOUND);
    EXPECT_TRUE(errorLog->errors.empty()) << shown(errorLog->errors);

    EXPECT_EQ(readBytes(folder.file("slowa.nsk")), reference.graph);
    EXPECT_EQ(readBytes(folder.file("slowa.sas")), reference.order);
    EXPECT_EQ(readBytes(folder.file("slownik.slo")), reference.dictionary);
    std::vector<std::string> bytesWords;
    for (const std::string& word : sampleWords) bytesWords.push_back(cp1250(word));
    // Reads the words back out of the finished dictionary, which shows that it can be used and not
    // only that it equals the reference file.
    EXPECT_EQ(dictionaryWordsOf(folder.file("slownik.slo")), gameWordsOf(bytesWords));
}

// Both ways of declining are tried before Yes, in one window, so a refusal must also leave the
// arrow usable.
TEST_F(WindowTest, Stage2RunsOnlyOnYes) {
    writeText(folder.file("slowa-win.txt"), sampleList());
    openWindow();
    press(idStage1);
    const wxString afterStage1 = messageLog->GetValue();

    for (int answer : {wxID_NO, wxID_CANCEL}) {
        SCOPED_TRACE(answer);
        // If these markers survive, the fields are copied only after the answer and not before the
        // question.
        fillPathBuffers("unchanged");
        ShownMessage question;
        {
            wxTEST_DIALOG(press(idStage2), AnswerMessage(question, answer));
        }
        EXPECT_EQ(question.caption, stage2Caption);
        EXPECT_EQ(messageLog->GetValue(), afterStage1) << "nothing may be logged";
        EXPECT_FALSE(fileExists(folder.file("slowa.sas")));
        for (char* buffer : {pathText, pathGraph, pathOrder, pathDictionary}) EXPECT_STREQ(buffer, "unchanged");
    }

    ShownMessage question;
    {
        // The buffers still hold "unchanged" from the refusals, so the stage can only find its
        // files if Yes copies the fields first.
        wxTEST_DIALOG(press(idStage2), AnswerMessage(question, wxID_YES));
    }
    EXPECT_TRUE(fileExists(folder.file("slowa.sas")));
    EXPECT_TRUE(messageLog->GetValue().EndsWith(utf8("*** Znalazłem sąsiadów w DAWGu w 0 sekund\n")));
}

// Stage 1 takes fields 0 and 1, stage 2 takes 1 and 2, and stage 3 takes 1, 2 and 3. None of the
// named files exist: the test looks at the copying, not at what the stages make of it.
TEST_F(WindowTest, EachArrowCopiesOnlyItsOwnFields) {
    openWindow();
    struct Case {
        int button;
        const char* expected[4];  // pathText, pathGraph, pathOrder, pathDictionary afterwards
    };
    const Case cases[] = {
        {idStage1, {"w.txt", "g.nsk", "old", "old"}},
        {idStage2, {"old", "g.nsk", "o.sas", "old"}},
        {idStage3, {"old", "g.nsk", "o.sas", "d.slo"}},
    };
    const char* names[] = {"w.txt", "g.nsk", "o.sas", "d.slo"};
    for (int i = 0; i < 4; ++i) field(i)->ChangeValue(names[i]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Refilled for each arrow, so "old" afterwards means that this arrow left the buffer
        // alone, whatever the one before it did.
        fillPathBuffers("old");
        {
            ShownMessage question;
            // Only stage 2 has a question to answer, so Optional() lets the same line serve all
            // three arrows.
            wxTEST_DIALOG(press(c.button), AnswerMessage(question, wxID_YES).Optional());
        }
        const char* buffers[] = {pathText, pathGraph, pathOrder, pathDictionary};
        for (int i = 0; i < 4; ++i) EXPECT_STREQ(buffers[i], c.expected[i]) << "buffer " << i;
    }
}

// The limit counts bytes of UTF-8, not letters, and 254 is the most that fits. Each output field
// is tried, and the first input field as well.
TEST_F(WindowTest, TooLongFieldIsRefusedAndTheStageDoesNotRun) {
    openWindow();
    struct Case {
        int button;
        int fieldIndex;
    };
    const Case cases[] = {{idStage1, 0}, {idStage1, 1}, {idStage2, 2}, {idStage3, 3}};
    // 128 two-byte letters: under 254 characters, but 256 bytes.
    std::string polish;
    for (int i = 0; i < 128; ++i) polish += "ą";
    // The first text is 255 bytes, one over the limit. The second is only 128 letters, which a
    // count of characters would let through, but 128 times 2 is 256 bytes.
    for (const wxString& tooLong : {wxString(std::string(255, 'a')), utf8(polish)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.button) + " field " + std::to_string(c.fieldIndex));
            const wxString before = messageLog->GetValue();
            // The old text is put back after each case, so only one field at a time is too long
            // and the refusal can be laid to that field.
            const wxString kept = field(c.fieldIndex)->GetValue();
            field(c.fieldIndex)->ChangeValue(tooLong);
            {
                ShownMessage question;
                wxTEST_DIALOG(press(c.button), AnswerMessage(question, wxID_YES).Optional());
            }
            // Exactly one line is added, so no stage can have started and logged anything of its
            // own.
            EXPECT_EQ(messageLog->GetValue(), before + "ZA DLUGA SCIEZKA\n");
            field(c.fieldIndex)->ChangeValue(kept);
        }
    }
    for (const char* name : {"slowa.nsk", "slowa.sas", "slownik.slo"}) EXPECT_FALSE(fileExists(folder.file(name)));
    EXPECT_TRUE(errorLog->errors.empty()) << shown(errorLog->errors);
}

// Polish names are used both in the folder and in the file name, and they must reach the file
// system as the same UTF-8 bytes that the test used to create them.
TEST_F(WindowTest, FieldsWithPolishNamesOpenTheFilesTheyShow) {
    std::filesystem::create_directory(folder.file("słowniki źródłowe"));
    writeText(folder.file("słowniki źródłowe") / "słowa.txt", sampleList());
    openWindow();
    std::string graphName;
    // 127 letters of two bytes each, so this is the accepted side of the limit that the test
    // before this one exceeds.
    for (int i = 0; i < 127; ++i) graphName += "ę";  // 254 bytes: the longest path that fits
    field(0)->ChangeValue(utf8("słowniki źródłowe/słowa.txt"));
    field(1)->ChangeValue(utf8(graphName));
    press(idStage1);
    // This is the last line stage 1 logs, so finding it at the end shows that the stage ran
    // through and did not stop at an error.
    EXPECT_TRUE(logAfterStart().EndsWith("Zapisalem DAWGA w 0 sekund \n")) << shown(logAfterStart());
    EXPECT_TRUE(fileExists(folder.file(graphName)));
    EXPECT_TRUE(errorLog->errors.empty()) << shown(errorLog->errors);
}

TEST_F(WindowTest, MissingListIsReportedInBothLogs) {
    openWindow();
    field(0)->ChangeValue(utf8("brak-ó.txt"));
    press(idStage1);
    EXPECT_EQ(logAfterStart(), "ZLE OTWARTY\n");
    ASSERT_EQ(errorLog->errors.size(), 1u) << shown(errorLog->errors);
    // In Polish, as the window speaks.
    EXPECT_TRUE(errorLog->errors[0].EndsWith(utf8("Nie można otworzyć pliku „brak-ó.txt” (błąd 2: nie ma takiego pliku ani folderu)")))
        << shown(errorLog->errors);
    // A list that cannot be opened must not leave an empty graph file behind.
    EXPECT_FALSE(fileExists(folder.file("slowa.nsk")));
}

// An arrow whose output field names one of its input files refuses before
// anything runs, whatever the spelling; stage 2 asks no question first.
TEST_F(WindowTest, AnArrowWhoseOutputIsItsInputRefuses) {
    writeText(folder.file("v.txt"), sampleList());
    writeText(folder.file("g.nsk"), "graph");
    writeText(folder.file("o.sas"), "order");
    openWindow();
    struct Case {
        int button;
        std::string fields[4];
    };
    // Equal text is the simple case. "./v.txt" and the path that goes up and back through the
    // folder's own name differ as text yet reach the same file, so comparing the fields' texts
    // would not be enough. The stage 3 rows cover both of its inputs.
    const Case cases[] = {
        {idStage1, {"v.txt", "v.txt", "o.sas", "d.slo"}},
        {idStage1, {"v.txt", "./v.txt", "o.sas", "d.slo"}},
        {idStage2, {"v.txt", "g.nsk", "g.nsk", "d.slo"}},
        {idStage3, {"v.txt", "g.nsk", "o.sas", "o.sas"}},
        {idStage3, {"v.txt", "g.nsk", "o.sas", "../" + folder.path().filename().string() + "/g.nsk"}},
    };
    const Bytes list = readBytes(folder.file("v.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields[0] + " " + c.fields[1] + " " + c.fields[2] + " " + c.fields[3]);
        for (int i = 0; i < 4; ++i) field(i)->ChangeValue(utf8(c.fields[i]));
        // Emptied for each case, so the count of one below belongs to this press alone.
        errorLog->errors.clear();
        const wxString before = messageLog->GetValue();
        press(c.button);  // a question would fail here: no dialog is expected
        EXPECT_EQ(messageLog->GetValue(), before + "TEN SAM PLIK\n");
        ASSERT_EQ(errorLog->errors.size(), 1u);
        EXPECT_TRUE(errorLog->errors[0].EndsWith(utf8("; nic nie zapisano"))) << shown(errorLog->errors);
    }
    EXPECT_EQ(readBytes(folder.file("v.txt")), list);
    EXPECT_EQ(readBytes(folder.file("g.nsk")), (Bytes{'g', 'r', 'a', 'p', 'h'}));
    // The complete folder listing also rules out stray or temporary files. The entry graf is not
    // made by this test; it is there from the fixture.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"g.nsk", "graf", "o.sas", "v.txt"}));
}

// An arrow whose output cannot be a file there refuses before anything runs,
// naming the field's text; stage 2 asks no question first.
TEST_F(WindowTest, AnArrowWhoseOutputCanTakeNoFileRefuses) {
    writeText(folder.file("v.txt"), sampleList());
    writeText(folder.file("g.nsk"), "graph");
    writeText(folder.file("o.sas"), "order");
    std::filesystem::create_directory(folder.file("adir"));
    // A link whose target does not exist. A check that follows links would see nothing here, so
    // the name has to be recognised as a link to give the report expected below.
    std::filesystem::create_symlink("brak/d.slo", folder.file("dangling"));
    openWindow();
    struct Case {
        int button;
        std::string fields[4];
        std::string report;
    };
    // One kind of impossible output for each arrow: a folder, a file in a folder that does not
    // exist, and a link that leads nowhere. Each report names the field's text as typed, and the
    // last two also say what is missing.
    const Case cases[] = {
        {idStage1, {"v.txt", "adir", "o.sas", "d.slo"}, "Nie można zapisać „adir”: to jest folder; nic nie zapisano"},
        {idStage2, {"v.txt", "g.nsk", "brak/o.sas", "d.slo"}, "Nie można zapisać „brak/o.sas”: folder „brak” nie istnieje; nic nie zapisano"},
        {idStage3, {"v.txt", "g.nsk", "o.sas", "dangling"},
         "Nie można zapisać „dangling”: to dowiązanie do „brak/d.slo”, którego nie ma; nic nie zapisano"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        for (int i = 0; i < 4; ++i) field(i)->ChangeValue(utf8(c.fields[i]));
        errorLog->errors.clear();
        const wxString before = messageLog->GetValue();
        press(c.button);  // a question would fail here: no dialog is expected
        EXPECT_EQ(messageLog->GetValue(), before + "ZLE ZAPISANY\n");
        ASSERT_EQ(errorLog->errors.size(), 1u);
        EXPECT_TRUE(errorLog->errors[0].EndsWith(utf8(c.report))) << shown(errorLog->errors);
    }
    EXPECT_EQ(readBytes(folder.file("g.nsk")), (Bytes{'g', 'r', 'a', 'p', 'h'}));
    EXPECT_EQ(namesIn(folder.file("adir")), std::vector<std::string>{});
    // The link is still there and no folder brak has appeared, so the refusal neither replaced the
    // link nor created its target.
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"adir", "dangling", "g.nsk", "graf", "o.sas", "v.txt"}));
}

// The stages run on the window's thread: a click on an arrow while its stage
// runs waits in the queue, and must not start the stage once more afterwards.
TEST_F(WindowTest, AClickWhileAStageRunsStartsNoSecondRun) {
    writeText(folder.file("slowa-win.txt"), sampleList());
    openWindow();
    int runs = 0;
    // Kept so that the window's own sink can be put back. Within this test the name hides the
    // helper shown() used elsewhere.
    const LogSink shown = frame->stageLog().messages;
    // Stage 1 logs this line once a run, so counting it counts the runs. The replacement sink
    // passes nothing on to the window while it is in place.
    frame->stageLog().messages = [&](std::string_view text) {
        if (text.starts_with("Otwarto w")) {
            // The user clicks again while stage 1 reads its list.
            if (++runs == 1) {
                // wxPostEvent queues a copy, so the local event may go out of scope. Only the
                // first run posts one; otherwise a second run would queue a third, and so on.
                wxCommandEvent click(wxEVT_BUTTON, idStage1);
                click.SetEventObject(frame->FindWindow(idStage1));
                wxPostEvent(frame->FindWindow(idStage1)->GetEventHandler(), click);
            }
        }
    };
    press(idStage1);
    // Delivers whatever is still queued after the stage has returned, which is the moment a
    // leftover click would start the second run.
    wxTheApp->ProcessPendingEvents();
    // The lambda refers to the local counter, so it must be out of the sink before the test
    // returns.
    frame->stageLog().messages = shown;
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fileExists(folder.file("slowa.nsk")));
}

// The graph stage 1 writes for a Windows-1250 list of these bytes, made
// without the window.
Bytes referenceGraph(const std::string& windows1250List) {
    TemporaryFolder elsewhere;
    writeText(elsewhere.file("lista.txt"), windows1250List);
    setAllPaths(elsewhere.file("lista.txt"), elsewhere.file("lista.nsk"), elsewhere.file("x.sas"), elsewhere.file("x.slo"));
    CapturedLogs quiet;
    EXPECT_EQ(runStage1(quiet), 0);
    return readBytes(elsewhere.file("lista.nsk"));
}

// A list saved as UTF-8 (as Notepad saves it) makes the first arrow ask
// whether to read it so: Yes converts it as slo's --encoding utf-8 does, No
// reads it as written; a Windows-1250 list is not asked about.
TEST_F(WindowTest, AUtf8ListIsReadAsUtf8WhenTheUserSaysSo) {
    const std::string words = "zażółć\ngęślą\nźdźbło\n";
    writeText(folder.file("notatnik.txt"), words);
    writeText(folder.file("cp1250.txt"), cp1250(words));
    const Bytes converted = referenceGraph(cp1250(words));
    const Bytes asWritten = referenceGraph(words);
    // If both readings gave the same graph, the cases below could not tell a Yes from a No. They
    // differ because "ż" is one byte in Windows-1250 and two in UTF-8.
    ASSERT_NE(converted, asWritten);
    openWindow();
    struct Case {
        const char* list;
        int answer;  // 0: no question
        const Bytes& graph;
    };
    // The same UTF-8 file is read both ways, and the Windows-1250 file must give the same graph as
    // the Yes case. The cases refer to graphs held by the test, which outlive the loop.
    for (const Case& c : {Case{"notatnik.txt", wxID_YES, converted}, Case{"notatnik.txt", wxID_NO, asWritten},
                          Case{"cp1250.txt", 0, converted}}) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.answer));
        // Removes the graph of the case before, so a press that wrote nothing could not pass on an
        // old file.
        std::filesystem::remove(folder.file("slowa.nsk"));
        field(0)->ChangeValue(c.list);
        const wxString before = messageLog->GetValue();
        ShownMessage question;
        if (c.answer != 0) {
            wxTEST_DIALOG(press(idStage1), AnswerMessage(question, c.answer));
            EXPECT_EQ(question.caption, utf8("Lista w UTF-8"));
            EXPECT_TRUE(question.message.StartsWith(utf8("Lista słów wygląda na zapisaną w UTF-8"))) << shown(question.message);
            EXPECT_TRUE(question.style & wxYES_NO);
        } else {
            // No answer is set up here, so a question about a Windows-1250 list would fail the
            // test.
            press(idStage1);
        }
        EXPECT_EQ(readBytes(folder.file("slowa.nsk")), c.graph);
        // The log keeps growing over the cases, so only the part added by this press is examined.
        const wxString log = messageLog->GetValue().Mid(before.size());
        EXPECT_TRUE(log.EndsWith("Zapisalem DAWGA w 0 sekund \n")) << shown(log);
        // Only the converted reading shows the last word with its proper letters, so the wording
        // is checked for Yes alone.
        if (c.answer == wxID_YES) {
            EXPECT_TRUE(log.Contains(utf8("Ostatnie slowo: źdźbło\n"))) << shown(log);
        }
        EXPECT_FALSE(log.Contains("--encoding")) << shown(log);
    }
    EXPECT_TRUE(errorLog->errors.empty()) << shown(errorLog->errors);
}

// Read as UTF-8, a list is refused where slo refuses it, in Polish, with the
// place; the graph file there stays.
TEST_F(WindowTest, AUtf8ListThatCannotBeConvertedIsRefusedInPolish) {
    // The first line can be converted and the second cannot, so the refusal must come before the
    // old graph is touched. In "ab жаба" the letters a and b and the space are columns 1 to 3,
    // which puts ж in column 4.
    writeText(folder.file("slowa-win.txt"), "zażółć\nab жаба\n");
    writeText(folder.file("slowa.nsk"), "the old graph");
    const Bytes oldGraph = readBytes(folder.file("slowa.nsk"));
    openWindow();
    const wxString before = messageLog->GetValue();
    ShownMessage question;
    {
        wxTEST_DIALOG(press(idStage1), AnswerMessage(question, wxID_YES));
    }
    ASSERT_EQ(errorLog->errors.size(), 1u) << shown(errorLog->errors);
    EXPECT_TRUE(errorLog->errors[0].EndsWith(utf8("Listy „slowa-win.txt” nie da się odczytać jako UTF-8: w wierszu 2, "
                                                  "kolumnie 4 stoi znak U+0436 (ж), którego nie ma w Windows-1250. Nic nie zapisano.")))
        << shown(errorLog->errors);
    EXPECT_EQ(readBytes(folder.file("slowa.nsk")), oldGraph);
    // The refusal goes to the error log alone; the message log gets no line from a stage that
    // never started.
    EXPECT_EQ(messageLog->GetValue(), before);
}

// The browse buttons' file dialogs, the help windows, and the keys and menu
// item that reach them or close the window.

#include <wx/app.h>
#include <wx/stockitem.h>
#include <wx/translation.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>

#include "app/command_ids.h"
#include "app/contact_settings.h"
#include "app/file_selection.h"
#include "app/help_texts.h"
#include "stages/window_paths.h"
#include "window_fixture.h"

namespace {

// One row for each browse button. The index is the one passed to field(), and style lists only the
// open, save and overwrite bits that the test keeps when it masks the dialog's real style.
struct BrowseCase {
    int button;
    int fieldIndex;
    const char* title;
    const char* wildcard;
    long style;
    const char* chosen;
};

// The strings are UTF-8 and go through utf8() before they are compared. The last row is the only
// one that saves, so it alone expects the overwrite prompt.
const BrowseCase browseCases[] = {
    {idBrowseText, 0, "Wybierz plik słownika", "Pliki tekstowe (*.txt)|*.txt|Wszystkie typy (*.*)|*.*", wxFD_OPEN, "lista.txt"},
    {idBrowseGraph, 1, "Wybierz plik nieskompresowany", "Pliki binarne (*.nsk)|*.nsk|Wszystkie typy (*.*)|*.*", wxFD_OPEN,
     "graf.nsk"},
    {idBrowseOrder, 2, "Wybierz plik z sąsiadami (wygenerowany z pliku nieskompresowanego)",
     "Pliki binarne (*.sas)|*.sas|Wszystkie typy (*.*)|*.*", wxFD_OPEN, "sąsiedzi.sas"},
    {idBrowseDictionary, 3, "Wybierz plik wynikowy", "Pliki slownika (*.slo)|*.slo|Wszystkie typy (*.*)|*.*",
     wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "wynik.slo"},
};

// Ends in a line break because the address is appended straight after it, as the last line of the
// message.
const char* aboutExpected =
    "Witaj w konwerterze slownika do gry Ornik's Sylabator PL versja 1.00 !! \n"
    "Gra zostala napisana pod wxWindows 2.4.1 \n"
    "Jeżeli chcesz skontaktować się z autorem napisz na adres:\n";

// The description is held in two halves since the page address stands in the middle of it. This
// half ends in a space, and the other begins with the line break that follows the address.
const char* descriptionBefore =
    "Program dokonuje konwersji słownika z postaci pliku tekstowego zawierającego słowa\n"
    "do pliku słownika rozumianego przez grę Ornik's Sylabator.\n"
    "Konwersja może trwać nawet około dwóch godzin, więc zastanów się, czy nie łatwiej \n"
    "będzie pobrać gotowy plik słownika ze strony ";
const char* descriptionAfter =
    "\n"
    " (zajmuje mniejniż 1,5MB)\n"
    "\n"
    "Jeżeli nie masz dostępu do sieci lub chcesz stworzyć własny słownik (np. zawierający\n"
    "słowa z innego języka lub limitujący długość wyrazów poprzez wyrzucenie ze słownika\n"
    "wszystkich dłuższych od np. 7 liter to musisz skorzystać z tego programu)\n"
    "Uwagi techniczne:\n"
    " 1) Musisz dokonywać konwersji stopniowo (najlepiej wybierz od razu wszystkie\n"
    " nazwy plików, a potem klikaj na strzałki prowadzące od etapu do następnego\n"
    "2) Pliki nieskompresowany(*.nsk) i sąsiadów(*.sas) można usunąć po skończeniu konwersji\n"
    "3) Ostatni etap konwersji korzysta zarówno z pliku NSK i SAS\n"
    "4) Plik wejściowy powinien składać się z pojedyńczych słów - po jednym w każdym wierszu\n"
    "5) Plik wyjściowy będzie zazwyczaj ponad 10-krotnie mniejszy od wielkości pliku słownika,\n"
    "jednak aby go uzyskać potrzeba stworzyć pliki NSK i SAS, które zajmują w sumie około 150%\n"
    "wielkości pliku słownikowego (jednak można je usunąć, gdy powstanie plik wynikowy\n"
    "6) Warto obserwować okno komunikatów, aby stwierdzić, czy konwersja powiodła się i czy\n"
    "została już ukończona";

}  // namespace

// Each button is pressed twice in the same window, first answered with Cancel and then with OK.
// The window stays open for all rows, so a field keeps the path chosen for it while later rows
// run.
TEST_F(WindowTest, BrowseWritesTheChosenPathOrLeavesTheField) {
    openWindow();
    for (const BrowseCase& c : browseCases) {
        SCOPED_TRACE(c.title);
        wxTextCtrl* target = field(c.fieldIndex);
        target->ChangeValue(utf8("wpisane ręcznie"));
        // A marker that no browse may overwrite. It is checked after both presses, so neither a
        // cancelled nor an accepted dialog may copy a field here; that copy belongs to the arrows.
        std::strcpy(pathText, "untouched");

        ShownFileDialog shown;
        {
            // wxTEST_DIALOG answers the dialog instead of showing it, and fails if the code it
            // runs opens none. AnswerFileDialog records what the dialog was asked to show in
            // shown.
            wxTEST_DIALOG(press(c.button), AnswerFileDialog(shown, "", wxID_CANCEL));
        }
        EXPECT_EQ(shown.title, utf8(c.title));
        EXPECT_EQ(shown.wildcard, utf8(c.wildcard));
        EXPECT_EQ(shown.directory, "");
        EXPECT_EQ(shown.fileName, "");
        // Only these three bits are compared, so other style bits do not disturb the check. A save
        // row must have both the save and the prompt bit, and an open row neither.
        EXPECT_EQ(shown.style & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT), c.style);
        // wxFD_CHANGE_DIR would move the working folder of the whole process, and relative names
        // such as slowa.nsk would then point elsewhere.
        EXPECT_FALSE(shown.style & (wxFD_CHANGE_DIR | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE));
        EXPECT_EQ(target->GetValue(), utf8("wpisane ręcznie")) << "cancel must leave the field";

        // The test creates neither the folder dane nor the file: only the path text matters. The
        // third row also takes a Polish letter through the dialog and into the field.
        const wxString chosen = utf8((folder.path() / "dane" / c.chosen).string());
        {
            wxTEST_DIALOG(press(c.button), AnswerFileDialog(shown, chosen, wxID_OK));
        }
        EXPECT_EQ(target->GetValue(), chosen);
        EXPECT_STREQ(pathText, "untouched") << "browsing never touches a path buffer";
        // The four chosen names differ, so a match in another field can only mean that this press
        // wrote there too, not that an earlier row left the same path.
        for (int other = 0; other < 4; ++other)
            if (other != c.fieldIndex) {
                EXPECT_NE(field(other)->GetValue(), chosen);
            }
    }
    EXPECT_EQ(std::filesystem::current_path(), folder.path()) << "a dialog changed the working folder";
}

// The root is the one folder whose path already ends in a separator. Adding another without
// looking would give //x.txt in the field.
TEST_F(WindowTest, BrowseToAFileAtTheRootGivesOneSeparator) {
    openWindow();
    ShownFileDialog shown;
    {
        wxTEST_DIALOG(press(idBrowseText), AnswerFileDialog(shown, "/x.txt", wxID_OK));
    }
    EXPECT_EQ(field(0)->GetValue(), "/x.txt");
}

// Checks the joining rule without a window: "/" gets no further separator, while "/dane" gets
// exactly one before the name.
TEST(FileSelection, JoinsDirectoryAndNameWithOneSeparator) {
    const struct {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {{"/", "x.txt", "/x.txt"}, {"/dane", "x.txt", "/dane/x.txt"}, {"/a/b", "c.slo", "/a/b/c.slo"}};
    for (const auto& c : cases) EXPECT_EQ(joinDirectoryAndName(c.directory, c.name), c.joined);
}

TEST_F(WindowTest, AboutShowsItsTextWithTheContactAddress) {
    openWindow();
    ShownMessage shown;
    {
        wxTEST_DIALOG(chooseMenu(idAbout), AnswerMessage(shown, wxID_OK));
    }
    EXPECT_EQ(shown.caption, "O programie");
    // The whole message is compared, so the address must come last with nothing after it.
    EXPECT_EQ(shown.message, utf8(aboutExpected) + contactEmail);
    EXPECT_EQ(shown.style & (wxOK | wxYES_NO | wxCANCEL), wxOK);
    EXPECT_TRUE(shown.style & wxICON_INFORMATION);
    EXPECT_EQ(logAfterStart(), "");
}

// The text contains a literal percent sign in "około 150%", which a formatting step could swallow,
// or leave doubled if it had been escaped.
TEST_F(WindowTest, DescriptionShowsItsTextWithOnePercentSign) {
    openWindow();
    ShownMessage shown;
    {
        wxTEST_DIALOG(chooseMenu(idDescription), AnswerMessage(shown, wxID_OK));
    }
    EXPECT_EQ(shown.caption, utf8("Opis działania"));
    EXPECT_EQ(shown.message, utf8(descriptionBefore) + projectPage + utf8(descriptionAfter));
    EXPECT_NE(shown.message.Find(utf8("około 150%\n")), wxNOT_FOUND);
    EXPECT_EQ(shown.message.Find("%%"), wxNOT_FOUND);
    EXPECT_EQ(shown.style & (wxOK | wxYES_NO | wxCANCEL), wxOK);
    // wxICON_NONE is a flag of its own and not the value zero, so it can be tested for. The next
    // check is still needed, as it would not rule out another icon set beside it.
    EXPECT_TRUE(shown.style & wxICON_NONE);
    EXPECT_FALSE(shown.style & (wxICON_INFORMATION | wxICON_QUESTION | wxICON_WARNING | wxICON_ERROR));
    EXPECT_EQ(logAfterStart(), "");
}

// The address holds %s, %% and %d on purpose. If either text were used as a format string, %s
// would look for an argument and %% would shrink to one sign; here the address must come out
// letter for letter.
TEST(HelpTexts, AddressesArePlainTextEvenWithPercentSigns) {
    const char* address = "a%sb%%c%d@x";
    EXPECT_EQ(aboutText(address), utf8(aboutExpected) + address);
    EXPECT_EQ(descriptionText(address), utf8(descriptionBefore) + address + utf8(descriptionAfter));
}

// The keys are sent as real input and not as menu events, so they arrive through the event loop.
// That is why the window is first raised and focused, and why wxYield runs before the first key.
TEST_F(WindowTest, F1OpensAboutAndAltXClosesTheWindow) {
    openWindow();
    frame->Raise();
    frame->SetFocus();
    wxYield();
    wxUIActionSimulator keys;
    keys.MouseMove(frame->ClientToScreen(wxPoint(200, 440)));
    wxYield();
    ShownMessage shown;
    {
        // The wait belongs inside the macro, because the dialog opens during one of the wxYield
        // calls and the macro checks for it as soon as this code ends. Fifty rounds of 20 ms give
        // it about a second.
        wxTEST_DIALOG(
            {
                keys.Char(WXK_F1);
                for (int i = 0; i < 50 && shown.caption.empty(); ++i) {
                    wxMilliSleep(20);
                    wxYield();
                }
            },
            AnswerMessage(shown, wxID_OK));
    }
    EXPECT_EQ(shown.caption, "O programie");

    keys.Char('x', wxMOD_ALT);
    for (int i = 0; i < 50 && pathText; ++i) {  // the buffers go with the window
        wxMilliSleep(20);
        wxYield();
    }
    // A closed top-level window is only marked for deletion, and idle processing deletes the ones
    // that are marked.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(pathText, nullptr) << "Alt+X did not close the window";
    // The pointer is cleared only if the window is really gone. After a failure the window still
    // exists, and the pointer to it stays valid.
    if (!pathText) frame = nullptr;  // gone with its buffers
}

TEST_F(WindowTest, QuitClosesTheWindowAndReleasesTheBuffers) {
    openWindow();
    chooseMenu(idQuit);
    // Quit only asks the window to close; the deferred deletion happens here, so the checks must
    // come after this line.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(pathText, nullptr);
    EXPECT_EQ(messageLog, nullptr);
    // The list empties only when the frame itself is deleted, which shows that more than the
    // buffers went away.
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    frame = nullptr;
}

// The toolkit's own texts (its buttons, its errors) come from its Polish
// catalog once the program has started.
TEST_F(WindowTest, TheToolkitSpeaksPolish) {
    openWindow();
    EXPECT_EQ(wxGetStockLabel(wxID_YES), "&Tak");
    EXPECT_EQ(wxGetStockLabel(wxID_NO), "&Nie");
    // wxGetTranslation only looks the text up and formats nothing, so the %s must still be there
    // in the Polish text.
    EXPECT_EQ(wxGetTranslation("Failed to load image from file \"%s\"."), utf8("Nie udało się wczytanie obrazu z pliku \"%s\"."));
}

// The main window as it is built: frame, controls in creation order, menus,
// status bar, log start text, painted labels, resizing.

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "app/command_ids.h"
#include "log/message_log.h"
#include "window_fixture.h"

namespace {

enum class Kind { bitmapButton, button, multiLineText, singleLineText };

// One row for each control. The text is a button's label or a field's value, depending on the
// kind; for bitmap buttons it is not read, as their label is compared with an empty string
// directly.
struct ExpectedControl {
    Kind kind;
    int id;  // 0: an identifier the toolkit assigns
    const char* text;
    wxPoint position;
    wxSize size;
};

// Rows are matched to controls() by index, so their order is the creation order. WindowTest::field
// counts on it too: the log at index 3 puts the four file fields at 4 to 7.
const ExpectedControl expectedControls[] = {
    {Kind::bitmapButton, idStage1, "", {15, 71}, {50, 28}},
    {Kind::bitmapButton, idStage2, "", {15, 121}, {50, 28}},
    {Kind::bitmapButton, idStage3, "", {15, 171}, {50, 28}},
    {Kind::multiLineText, 0, "Okno komunikatów\n", {10, 250}, {400, 160}},
    {Kind::singleLineText, 0, "slowa-win.txt", {10, 50}, {300, 20}},
    {Kind::singleLineText, 0, "slowa.nsk", {10, 100}, {300, 20}},
    {Kind::singleLineText, 0, "slowa.sas", {10, 150}, {300, 20}},
    {Kind::singleLineText, 0, "slownik.slo", {10, 200}, {300, 20}},
    {Kind::button, idBrowseText, "Przeglądaj", {320, 50}, {80, 20}},
    {Kind::button, idBrowseGraph, "Przeglądaj", {320, 100}, {80, 20}},
    {Kind::button, idBrowseOrder, "Przeglądaj", {320, 150}, {80, 20}},
    {Kind::button, idBrowseDictionary, "Przeglądaj", {320, 200}, {80, 20}},
};

struct ExpectedLabel {
    const char* text;
    wxPoint position;
};

// The positions are the labels' top left corners. The second label at (70, 72) starts just right
// of the first bitmap button, which ends at x = 15 + 50 = 65, and has to fit between the field
// ending at y = 50 + 20 = 70 and the one starting at y = 100.
const ExpectedLabel expectedLabels[] = {
    {"Plik słownika (1 słowo w wierszu):", {70, 22}},
    {"Plik nieskompresowanego DAWGa:", {70, 72}},
    {"Plik sąsiadów:", {70, 122}},
    {"Plik wynikowy:", {70, 172}},
};

// The match is exact, so the blended edge pixels of smoothed letters don't count, nor does the
// white background, whose red and blue are 255.
bool isPureGreen(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 0;
}

}  // namespace

TEST_F(WindowTest, FrameHasItsTitlePlaceSizeStyleAndIcon) {
    openWindow();
    EXPECT_EQ(frame->GetTitle(), utf8("Ornik's Sylabator PL - konwerter słowników"));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_EQ(frame->GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(frame->GetSize(), wxSize(450, 550));
    // Masking first means that all bits of the default style must be present, while further style
    // bits are allowed.
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
    EXPECT_GT(frame->GetIcons().GetIconCount(), 0u);
}

TEST_F(WindowTest, ControlsStandWhereTheyBelongInCreationOrder) {
    openWindow();
    std::vector<wxWindow*> children = controls();
    // This has to be an ASSERT: the loop below indexes expectedControls with the children's count,
    // and a surplus child would read past the table.
    ASSERT_EQ(children.size(), std::size(expectedControls));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ExpectedControl& expected = expectedControls[i];
        wxWindow* control = children[i];
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(control->GetParent(), frame);
        EXPECT_EQ(control->GetPosition(), expected.position);
        EXPECT_EQ(control->GetSize(), expected.size);
        if (expected.id != 0) {
            EXPECT_EQ(control->GetId(), expected.id);
        } else {
            // The toolkit's automatic identifiers are negative, so they can't collide with the
            // program's own command identifiers; their exact value is not fixed and is not
            // compared.
            EXPECT_LT(control->GetId(), 0) << "expected an identifier assigned by the toolkit";
        }

        auto* text = dynamic_cast<wxTextCtrl*>(control);
        auto* bitmapButton = dynamic_cast<wxBitmapButton*>(control);
        // wxBitmapButton derives from wxButton, so this cast succeeds for both sorts of button.
        // That is why the plain button case also requires bitmapButton to be null.
        auto* button = dynamic_cast<wxButton*>(control);
        switch (expected.kind) {
            case Kind::bitmapButton:
                ASSERT_NE(bitmapButton, nullptr);
                EXPECT_TRUE(bitmapButton->HasFlag(wxBU_AUTODRAW));
                EXPECT_EQ(bitmapButton->GetLabel(), "");
                EXPECT_TRUE(bitmapButton->GetBitmapLabel().IsOk());
                // The expected size comes from the picture in the source tree, not from the
                // button: the bitmap must keep the picture's own size although the button is fixed
                // at 50 by 28.
                EXPECT_EQ(bitmapButton->GetBitmapLabel().GetSize(), wxImage(sourcePath("graf/konw.jpg").string()).GetSize());
                break;
            case Kind::button:
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(bitmapButton, nullptr);
                EXPECT_EQ(button->GetLabel(), utf8(expected.text));
                break;
            case Kind::multiLineText:
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text, messageLog);
                EXPECT_TRUE(text->IsMultiLine());
                EXPECT_FALSE(text->IsEditable());
                EXPECT_TRUE(text->HasFlag(wxTE_MULTILINE));
                EXPECT_TRUE(text->HasFlag(wxTE_READONLY));
                // For a text control, wxHSCROLL also turns off wrapping, so long log lines stay on
                // one line.
                EXPECT_TRUE(text->HasFlag(wxHSCROLL));
                EXPECT_EQ(text->GetValue(), utf8(expected.text));
                break;
            case Kind::singleLineText:
                ASSERT_NE(text, nullptr);
                EXPECT_TRUE(text->IsSingleLine());
                EXPECT_TRUE(text->IsEditable());
                EXPECT_FALSE(text->HasFlag(wxTE_READONLY));
                EXPECT_EQ(text->GetValue(), utf8(expected.text));
                break;
        }
    }
    // The status bar is made last, after every control.
    EXPECT_EQ(frame->GetChildren().GetLast()->GetData(), frame->GetStatusBar());
}

TEST_F(WindowTest, NothingMovesWhenTheWindowIsResized) {
    openWindow();
    // The new size is well above the 450 by 550 the window starts with, so a layout that stretches
    // or shifts controls would show. The yield lets the size event be handled before positions are
    // read.
    frame->SetSize(700, 800);
    wxYield();
    std::vector<wxWindow*> children = controls();
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->GetPosition(), expectedControls[i].position) << "control " << i + 1;
        EXPECT_EQ(children[i]->GetSize(), expectedControls[i].size) << "control " << i + 1;
    }
}

TEST_F(WindowTest, MenusCarryTheirItemsAcceleratorsAndHelp) {
    openWindow();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Plik");
    EXPECT_EQ(bar->GetMenuLabel(1), "P&omoc");

    struct ExpectedItem {
        int menu;
        int id;
        const char* label;
        const char* help;
        int accelFlags;
        int accelKey;  // 0: no accelerator
    };
    // The label holds the whole item text, with the mnemonic mark and the accelerator after the
    // tab. Within one menu the rows must follow the menu's order, because they are looked up by
    // position.
    const ExpectedItem items[] = {
        {0, idQuit, "&Koniec\tAlt-X", "Wyjdź z gry", wxACCEL_ALT, 'X'},
        {1, idDescription, "&Opis", "Wyświetl info o działaniu", 0, 0},
        {1, idAbout, "&Autor...\tF1", "Wyświetl info o twórcy", wxACCEL_NORMAL, WXK_F1},
    };
    const std::size_t counts[] = {1, 2};
    for (int menu = 0; menu < 2; ++menu) EXPECT_EQ(bar->GetMenu(menu)->GetMenuItemCount(), counts[menu]);
    // A running position for each menu: idQuit is sought at 0 in menu 0, then idDescription at 0
    // and idAbout at 1 in menu 1.
    int position[2] = {0, 0};
    for (const ExpectedItem& expected : items) {
        SCOPED_TRACE(expected.label);
        wxMenuItem* item = bar->GetMenu(expected.menu)->FindItemByPosition(position[expected.menu]++);
        EXPECT_EQ(item->GetId(), expected.id);
        EXPECT_EQ(item->GetItemLabel(), utf8(expected.label));
        EXPECT_EQ(item->GetHelp(), utf8(expected.help));
        wxAcceleratorEntry* accel = item->GetAccel();
        if (expected.accelKey == 0) {
            EXPECT_EQ(accel, nullptr);
        } else {
            ASSERT_NE(accel, nullptr);
            EXPECT_EQ(accel->GetFlags(), expected.accelFlags);
            EXPECT_EQ(accel->GetKeyCode(), expected.accelKey);
        }
        // GetAccel makes a new entry that the caller owns, or returns null if the item has no
        // accelerator; deleting null does nothing.
        delete accel;
    }
}

TEST_F(WindowTest, StatusBarHasTwoEqualFieldsAndTheWholeWelcome) {
    openWindow();
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetFieldsCount(), 2);
    EXPECT_TRUE(bar->HasFlag(wxSTB_SIZEGRIP));
    EXPECT_EQ(bar->GetStatusText(0), "Witaj w konwerterze slownika v1.00 ");
    EXPECT_EQ(bar->GetStatusText(1), "");
    EXPECT_EQ(frame->GetStatusBarPane(), 0);  // where the menu help shows
    wxRect field, second;
    ASSERT_TRUE(bar->GetFieldRect(0, field));
    ASSERT_TRUE(bar->GetFieldRect(1, second));
    // An odd width can't be halved evenly, so the fields may differ by one pixel.
    EXPECT_NEAR(field.width, second.width, 1);
    EXPECT_LE(bar->GetTextExtent("Witaj w konwerterze slownika v1.00").x, field.width) << "the welcome text is cut";
}

TEST_F(WindowTest, LogAppendsAtItsEndInPolishLetters) {
    openWindow();
    EXPECT_EQ(messageLog->GetValue(), utf8("Okno komunikatów\n"));
    messageLog->SetInsertionPoint(0);  // as if the user clicked at the top
    const ConversionLog& log = frame->stageLog();
    // The log is given Windows-1250 bytes: ea is ę and b3 is ł. logText ends no line, so these two
    // calls and the empty logLine make up a single line. In such literals a hex escape swallows
    // every hex digit after it, so the next character must not be one of 0-9 or a-f.
    logText(log, "Odnajduj\xea ");
    logText(log, "martwe w\xeaz\xb3y");
    logLine(log, "");
    // Ś, ś, Ź and ź have the codes 8c, 9c, 8f and 9f only in Windows-1250; in ISO 8859-2 these are
    // control codes, so a mix-up of the two would show here.
    logLine(log, "\x8c\x9c\xaf\xbf\x8f\x9f");
    // Windows-1250 assigns no character to 81, which is expected to come out as U+FFFD, the bytes
    // EF BF BD, with the rest of the line kept.
    logText(log, "bajt \x81 bez znaku\n");
    EXPECT_EQ(logAfterStart(), utf8("Odnajduję martwe węzły\n"
                                    "ŚśŻżŹź\n"
                                    "bajt \xEF\xBF\xBD bez znaku\n"));
}

TEST_F(WindowTest, LabelsArePaintedGreenAtTheirPlacesClearOfTheControls) {
    openWindow();
    // As wide as the frame and as high as the space above the log, which starts at y = 250, so
    // canvas and control coordinates agree. The pixel loops below need each label to lie inside
    // it.
    wxBitmap canvas(450, 250, 24);
    wxMemoryDC dc(canvas);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    ConverterFrame::drawLabels(dc);

    // drawLabels leaves its font and colours set in the context, and these checks read them back.
    // The label extents further down are measured with that same font.
    const wxFont font = dc.GetFont();
    EXPECT_EQ(font.GetPointSize(), 13);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_ROMAN);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(font.GetUnderlined());
    EXPECT_EQ(dc.GetTextForeground(), wxColour(0, 255, 0));
    EXPECT_EQ(dc.GetBackgroundMode(), wxBRUSHSTYLE_TRANSPARENT);

    std::vector<wxRect> labelRects;
    for (const ExpectedLabel& label : expectedLabels) labelRects.emplace_back(label.position, dc.GetTextExtent(utf8(label.text)));
    // The bitmap has to be released from the context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = canvas.ConvertToImage();

    for (std::size_t i = 0; i < labelRects.size(); ++i) {
        SCOPED_TRACE(expectedLabels[i].text);
        const wxRect& rect = labelRects[i];
        int green = 0;
        for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
            for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x) green += isPureGreen(image, x, y);
        // Asking for more green pixels than the label is wide means that one thin line across it
        // is not enough: a label 200 wide needs at least 201.
        EXPECT_GT(green, rect.width) << "label not drawn in pure green at its place";
        for (wxWindow* control : controls())
            EXPECT_FALSE(rect.Intersects(control->GetRect())) << "label runs under a control";
    }
    // The reverse check: each pure green pixel of the canvas must lie in one of the label
    // rectangles. ASSERT ends the test at the first stray pixel, where EXPECT could report
    // thousands.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (isPureGreen(image, x, y)) {
                bool inLabel = false;
                for (const wxRect& rect : labelRects) inLabel = inLabel || rect.Contains(x, y);
                ASSERT_TRUE(inLabel) << "green outside the labels at " << x << "," << y;
            }
}

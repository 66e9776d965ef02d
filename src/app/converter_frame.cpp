/*
 * Builds the main window and turns its menu and button events into runs of the three conversion
 * stages. Browse and stage buttons both arrive at onButton, which separates them by id. A stage
 * command copies the text fields into shared path buffers, and windowPaths() is taken only after
 * that. The stage then runs on the window's own thread and reports through stageLog_ to the
 * message field, while stageRunning keeps a second run from starting.
 */
#include "app/converter_frame.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/command_ids.h"
#include "app/display_text.h"
#include "app/file_drops.h"
#include "app/pictures.h"
#include "app/utf8_list.h"
#include "filter/list_file.h"
#include "platform/files.h"
#include "app/window_logs.h"
#include "stages/window_paths.h"
#include "stages/distinct_files.h"
#include "stages/stages.h"

// Borrowed pointer: the control is a child of the frame, which destroys it. Set while the frame is
// built and null again once its destructor begins.
wxTextCtrl* messageLog = nullptr;

// Button clicks are command events, which travel from the control up to its parent, so the frame's
// table can handle them by id.
wxBEGIN_EVENT_TABLE(ConverterFrame, wxFrame)
    EVT_MENU(idQuit, ConverterFrame::onQuit)
    EVT_MENU(idAbout, ConverterFrame::onAbout)
    EVT_MENU(idDescription, ConverterFrame::onDescription)
    EVT_BUTTON(idBrowseText, ConverterFrame::onButton)
    EVT_BUTTON(idBrowseGraph, ConverterFrame::onButton)
    EVT_BUTTON(idBrowseOrder, ConverterFrame::onButton)
    EVT_BUTTON(idBrowseDictionary, ConverterFrame::onButton)
    EVT_BUTTON(idStage1, ConverterFrame::onButton)
    EVT_BUTTON(idStage2, ConverterFrame::onButton)
    EVT_BUTTON(idStage3, ConverterFrame::onButton)
    EVT_PAINT(ConverterFrame::onPaint)
wxEND_EVENT_TABLE()

namespace {

wxString executablePath() { return wxStandardPaths::Get().GetExecutablePath(); }

// name is the field's starting text. The field ends at x 310 (10 + 300), which leaves 10 pixels
// before the browse button at 320.
wxTextCtrl* fileField(wxWindow* parent, const char* name, int top) {
    return new wxTextCtrl(parent, wxID_ANY, name, wxPoint(10, top), wxSize(300, 20));
}

wxButton* browseButton(wxWindow* parent, int id, int top) {
    return new wxButton(parent, id, programText("Przeglądaj"), wxPoint(320, top), wxSize(80, 20));
}

}  // namespace

// The order of creation matters: the message field exists before a log is made for it, the text
// fields before they accept drops, the stage buttons before their tooltips, and the status text
// before its font is fitted. The controls are created with new and belong to the frame, so nothing
// here deletes them.
ConverterFrame::ConverterFrame(const wxString& title, const wxPoint& position, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, position, size, style) {
#ifdef __WXMSW__
    // A frame without a panel is dark grey there; the controls' own face, as GTK shows it.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
#endif
    wxIconBundle icons = windowIcons(executablePath());
    if (!icons.IsEmpty()) SetIcons(icons);

    {
        wxBitmap arrow = arrowPicture(executablePath());
        // Each stage button sits between two rows of fields. The first field ends at y 70 (50 +
        // 20), this button covers 71 to 99, and the next field starts at 100.
        stage1Button = new wxBitmapButton(this, idStage1, arrow, wxPoint(15, 71), wxSize(50, 28), wxBU_AUTODRAW);
        stage2Button = new wxBitmapButton(this, idStage2, arrow, wxPoint(15, 121), wxSize(50, 28), wxBU_AUTODRAW);
        stage3Button = new wxBitmapButton(this, idStage3, arrow, wxPoint(15, 171), wxSize(50, 28), wxBU_AUTODRAW);
    }

    messageLog = new wxTextCtrl(this, wxID_ANY, programText("Okno komunikatów\n"), wxPoint(10, 250), wxSize(400, 160),
                                wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    stageLog_ = windowLog(messageLog);

    fieldText = fileField(this, "slowa-win.txt", 50);
    fieldGraph = fileField(this, "slowa.nsk", 100);
    fieldOrder = fileField(this, "slowa.sas", 150);
    fieldDictionary = fileField(this, "slownik.slo", 200);
    browseText = browseButton(this, idBrowseText, 50);
    browseGraph = browseButton(this, idBrowseGraph, 100);
    browseOrder = browseButton(this, idBrowseOrder, 150);
    browseDictionary = browseButton(this, idBrowseDictionary, 200);
    for (wxTextCtrl* field : {fieldText, fieldGraph, fieldOrder, fieldDictionary}) acceptDroppedFiles(field);
    nameStageInTooltip(stage1Button, 1);
    nameStageInTooltip(stage2Button, 2);
    nameStageInTooltip(stage3Button, 3);

    // The menu bar takes over the menus appended to it, and the frame takes over the bar. The text
    // after a tab in a label is its keyboard shortcut.
    auto* fileMenu = new wxMenu;
    fileMenu->Append(idQuit, programText("&Koniec\tAlt-X"), programText("Wyjdź z gry"));
    auto* helpMenu = new wxMenu;
    helpMenu->Append(idDescription, programText("&Opis"), programText("Wyświetl info o działaniu"));
    helpMenu->Append(idAbout, programText("&Autor...\tF1"), programText("Wyświetl info o twórcy"));
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, programText("&Plik"));
    menuBar->Append(helpMenu, programText("P&omoc"));
    SetMenuBar(menuBar);

    CreateStatusBar(2);
    SetStatusText(programText("Witaj w konwerterze slownika v1.00 "), 0);
    fitStatusTextFont();
}

// The base class destroys the child controls after this body, so the global pointer is cleared
// while the message field still exists.
ConverterFrame::~ConverterFrame() {
    messageLog = nullptr;
    releaseWorkBuffers();
}

// The two fields share the window's width, which the system's default font
// can overrun: shrink the bar's font until the welcome text shows whole.
void ConverterFrame::fitStatusTextFont() {
    wxStatusBar* bar = GetStatusBar();
    wxRect field;
    // Without a rectangle for the field there is nothing to measure against, and the font stays as
    // it is.
    if (!bar->GetFieldRect(0, field)) return;
    const wxString welcome = bar->GetStatusText(0);
    wxFont font = bar->GetFont();
    // Borders on both sides and 4 spare pixels are taken off: a field 220 wide with a border of 2
    // leaves 212.
    const int room = field.width - 2 * bar->GetBorderX() - 4;
    // The width is measured with the font the bar has now, so each smaller size must be set before
    // the next test. At 6 points the loop ends even if the text is still too wide.
    while (font.GetPointSize() > 6 && bar->GetTextExtent(welcome + " ").x > room) {
        font.SetPointSize(font.GetPointSize() - 1);
        bar->SetFont(font);
    }
}

// true forces the close, so a close handler cannot veto it.
void ConverterFrame::onQuit(wxCommandEvent&) { Close(true); }

void ConverterFrame::onButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case idBrowseText:
        case idBrowseGraph:
        case idBrowseOrder:
        case idBrowseDictionary: browseForFile(event.GetId()); break;
        case idStage1:
        case idStage2:
        case idStage3: runStageCommand(event.GetId()); break;
        default: break;
    }
}

// Returns false when the name cannot be converted, after showing an error, or when setPath refuses
// it. Callers must then not run the stage, because the buffer does not hold the field's name.
bool ConverterFrame::copyFieldToPath(wxTextCtrl* field, char* pathBuffer) {
    std::optional<std::string> path = toFileNameBytes(field->GetLineText(0));
    if (!path) {
        wxLogError(programText("Nie da się zamienić „%s” na nazwę pliku."), field->GetLineText(0));
        return false;
    }
    return setPath(pathBuffer, *path, stageLog_);
}

// A stage runs on this thread, so a click made meanwhile waits in the queue
// until the run is over: it is taken while the run still counts as running,
// and dropped, instead of starting the stage once more.
void ConverterFrame::runStageCommand(int buttonId) {
    if (stageRunning) return;
    stageRunning = true;
    if (buttonId == idStage1) runStage1Command();
    if (buttonId == idStage2) runStage2Command();
    if (buttonId == idStage3) runStage3Command();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_UI);
    else if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
    // Must come after the events are handled: a queued click then meets the guard at the top and
    // returns. Reset any earlier, it would start another stage.
    stageRunning = false;
}

void ConverterFrame::runStage1Command() {
    // Both copies come first, since the checks that follow read pathText and not the field. If the
    // first copy fails, the second is not tried.
    if (!copyFieldToPath(fieldText, pathText) || !copyFieldToPath(fieldGraph, pathGraph)) return;
    // A list that cannot be read is stage 1's to report.
    if (isReadableRegularFile(pathText) && listFileLooksLikeUtf8(pathText, stageLog_) && askToReadAsUtf8(this)) {
        // Created after the question has been answered, so the busy cursor does not cover the
        // dialog; it ends with this block.
        wxBusyCursor busy;
        std::string list;
        // The converted text goes to stage 1 in memory. If conversion fails, the command still
        // returns below and does not fall back to reading the file as it stands.
        if (readListAsUtf8(pathText, list, stageLog_)) runStage1(windowPaths(), list, stageLog_);
        return;
    }
    wxBusyCursor busy;
    runStage1(windowPaths(), stageLog_);
}

void ConverterFrame::runStage2Command() {
    // No question about a run that would be refused.
    std::optional<std::string> graph = toFileNameBytes(fieldGraph->GetLineText(0));
    // Taken from the fields, not the path buffers, so a run that is refused or declined leaves the
    // buffers unchanged. A name that cannot be converted skips the checks here and is reported by
    // copyFieldToPath after the question.
    std::optional<std::string> order = toFileNameBytes(fieldOrder->GetLineText(0));
    if (graph && order && !filesAreDistinct({graph->c_str()}, {order->c_str()}, stageLog_)) return;
    // A name too long for its buffer is refused as such after the question.
    if (order && order->size() < pathBufferSize && !outputsCanBeWritten({*order}, stageLog_)) return;
    wxMessageDialog question(this,
                             programText("Ta czynność może zająć dużo czasu - ok 1 godziny na procesorze 1700Mhz !\n"
                                         "Czy chcesz kontynuować ? "),
                             programText("Wyszukiwanie optymalnych sąsiadów"), wxYES_NO | wxICON_NONE);
    // The toolkit's labels, from its Polish catalog: the system's own are in the system's language.
    question.SetYesNoLabels(wxID_YES, wxID_NO);
    // Closing the dialog counts as no, since anything but wxID_YES ends the command.
    if (question.ShowModal() != wxID_YES) return;
    if (!copyFieldToPath(fieldGraph, pathGraph) || !copyFieldToPath(fieldOrder, pathOrder)) return;
    wxBusyCursor busy;
    runStage2(windowPaths(), stageLog_);
}

// Starts without a question. The copies stop at the first name that fails, so the later buffers
// keep their earlier paths, and the stage does not run.
void ConverterFrame::runStage3Command() {
    if (!copyFieldToPath(fieldGraph, pathGraph) || !copyFieldToPath(fieldOrder, pathOrder) ||
        !copyFieldToPath(fieldDictionary, pathDictionary))
        return;
    wxBusyCursor busy;
    runStage3(windowPaths(), stageLog_);
}

// The labels are painted on the frame itself and are not controls, so they must be drawn again at
// each paint. Each stands 28 pixels above its field (22 for the field at 50, 172 for the one at
// 200), and x 70 clears the stage buttons, which end at 65.
void ConverterFrame::drawLabels(wxDC& dc) {
    wxFont font(13, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString, wxFONTENCODING_DEFAULT);
    dc.SetFont(font);
    // The toolkit's own colour table: GTK would read "Green" as the CSS colour (0, 128, 0).
    dc.SetTextForeground(wxTheColourDatabase->Find("Green"));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(programText("Plik słownika (1 słowo w wierszu):"), 70, 22);
    dc.DrawText(programText("Plik nieskompresowanego DAWGa:"), 70, 72);
    dc.DrawText(programText("Plik sąsiadów:"), 70, 122);
    dc.DrawText(programText("Plik wynikowy:"), 70, 172);
}

void ConverterFrame::onPaint(wxPaintEvent&) {
    // A paint handler has to create this object even if it draws nothing: on Windows it marks the
    // area as painted, and without it paint events would keep coming.
    wxPaintDC dc(this);
    drawLabels(dc);
}

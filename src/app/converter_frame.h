// The main window: four file fields with their browse buttons, three stage
// buttons drawn as arrows from one file to the next, painted field labels,
// the menus, the status bar and the message log. Its handlers only copy the
// fields into the core's path buffers and call the stage runs.
#pragma once

#include <wx/frame.h>

#include "log/conversion_log.h"

class wxBitmapButton;
class wxButton;
class wxDC;
class wxTextCtrl;

// The multi-line control at the bottom of the window that shows the message
// log. Set when the one main window builds it.
extern wxTextCtrl* messageLog;

class ConverterFrame : public wxFrame {
public:
    ConverterFrame(const wxString& title, const wxPoint& position, const wxSize& size, long style = wxDEFAULT_FRAME_STYLE);
    // Releases the core's working buffers: the window lives as long as the process.
    ~ConverterFrame() override;

    void onQuit(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onDescription(wxCommandEvent& event);
    void onButton(wxCommandEvent& event);
    void onPaint(wxPaintEvent& event);

    // The field labels as onPaint draws them, for any drawing context.
    static void drawLabels(wxDC& dc);

    // Where the stage runs report: the message log control and the
    // toolkit's error log. Tests give it a clock of their own.
    ConversionLog& stageLog() { return stageLog_; }

private:
    void browseForFile(int buttonId);
    // False when the field's text does not fit the path buffer or has no
    // file-name form; the buffer then keeps what it held.
    bool copyFieldToPath(wxTextCtrl* field, char* pathBuffer);
    void fitStatusTextFont();
    // Runs the stage of an arrow, unless one is running already.
    void runStageCommand(int buttonId);
    void runStage1Command();
    void runStage2Command();
    void runStage3Command();

    wxBitmapButton* stage1Button;
    wxBitmapButton* stage2Button;
    wxBitmapButton* stage3Button;
    wxButton* browseText;
    wxButton* browseGraph;
    wxButton* browseOrder;
    wxButton* browseDictionary;
    wxTextCtrl* fieldText;
    wxTextCtrl* fieldGraph;
    wxTextCtrl* fieldOrder;
    wxTextCtrl* fieldDictionary;
    bool stageRunning = false;
    ConversionLog stageLog_;

    wxDECLARE_EVENT_TABLE();
};

/*
 * Gives each test its window and the means to work it. SetUp moves the process into the test's
 * folder and installs a capturing log, openWindow runs the application's start-up and keeps the
 * top window in frame, and TearDown undoes these. The helpers that find controls or send events go
 * through frame, so openWindow comes first.
 */
#include "window_fixture.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "stages/window_paths.h"
#include "log/wall_clock.h"

namespace {
long frozenClock() { return 1000; }
}  // namespace

wxString utf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string shown(const wxString& text) { return std::string(text.utf8_str()); }

std::string shown(const std::vector<wxString>& texts) {
    std::string all;
    for (const wxString& text : texts) all += shown(text) + "\n";
    return all;
}

void WindowTest::SetUp() {
    startFolder_ = std::filesystem::current_path();
    if (withPictures) {
        std::filesystem::create_directory(folder.file("graf"));
        for (const char* name : {"icon1.ico", "konw.jpg"})
            std::filesystem::copy_file(sourcePath("graf") / name, folder.file("graf") / name);
    }
    std::filesystem::current_path(folder.path());
    errorLog = new CapturedErrorLog;
    // SetActiveTarget hands back the former target without deleting it, so TearDown can reinstate
    // it.
    previousLog_ = wxLog::SetActiveTarget(errorLog);
    ASSERT_TRUE(allocateWorkBuffers());
}

void WindowTest::openWindow() {
    ASSERT_TRUE(wxTheApp->CallOnInit());
    frame = dynamic_cast<ConverterFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    frame->stageLog().clock = frozenClock;
    wxYield();
}

void WindowTest::TearDown() {
    // Destroy only queues the deletion of a top-level window; ProcessIdle carries it out while the
    // captured log is still active.
    if (frame) frame->Destroy();
    wxTheApp->ProcessIdle();
    // The call returns the captured log, which is deleted here; errorLog must not be used
    // afterwards.
    delete wxLog::SetActiveTarget(previousLog_);
    std::filesystem::current_path(startFolder_);
}

std::vector<wxWindow*> WindowTest::controls() const {
    std::vector<wxWindow*> found;
    for (wxWindow* child : frame->GetChildren())
        if (child != frame->GetStatusBar() && child != frame->GetMenuBar()) found.push_back(child);
    return found;
}

// The three bitmap buttons and the log take places 0 to 3, so field(2) is controls()[6]. A child
// that is no text control gives null.
wxTextCtrl* WindowTest::field(int index) const { return dynamic_cast<wxTextCtrl*>(controls().at(4 + index)); }

void WindowTest::press(int buttonId) {
    wxWindow* button = frame->FindWindow(buttonId);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, buttonId);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void WindowTest::chooseMenu(int commandId) {
    wxCommandEvent choice(wxEVT_MENU, commandId);
    choice.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(choice);
}

wxString WindowTest::logAfterStart() const {
    wxString text = messageLog->GetValue();
    const wxString start = utf8("Okno komunikatów\n");
    EXPECT_TRUE(text.StartsWith(start)) << text.utf8_str();
    return text.Mid(start.length());
}

// A fresh main window for each test, built by the program's own start-up
// hook in a folder of its own (with the two pictures), with the clock
// frozen and the toolkit's error log captured. Dialogs are answered through
// the toolkit's modal-dialog test hook; a failed expectation fails the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/filedlg.h>

class GtestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GtestModalHook
#include <wx/testing.h>

#include "app/converter_frame.h"
#include "test_support.h"

class wxTextCtrl;

class GtestModalHook : public wxTestingModalHook {
public:
    GtestModalHook(const char* file, int line, const char* function) : wxTestingModalHook(file, line, function) {}

protected:
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_str(); }
};

// What a message box showed, and the answer it is given.
struct ShownMessage {
    wxString caption;
    wxString message;
    long style = 0;
};

class AnswerMessage : public wxExpectModalBase<wxMessageDialog, AnswerMessage> {
public:
    AnswerMessage(ShownMessage& shown, int answer) : shown_(&shown), answer_(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        shown_->caption = dialog->GetCaption();
        shown_->message = dialog->GetMessage();
        shown_->style = dialog->GetMessageDialogStyle();
        return answer_;
    }

private:
    ShownMessage* shown_;
    int answer_;
};

// What a file dialog was opened with; it then "chooses" path (OK) or is cancelled.
struct ShownFileDialog {
    wxString title;
    wxString wildcard;
    wxString directory;
    wxString fileName;
    long style = 0;
};

class AnswerFileDialog : public wxExpectModalBase<wxFileDialog, AnswerFileDialog> {
public:
    AnswerFileDialog(ShownFileDialog& shown, const wxString& path, int answer) : shown_(&shown), path_(path), answer_(answer) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        shown_->title = dialog->GetMessage();
        shown_->wildcard = dialog->GetWildcard();
        shown_->directory = dialog->GetDirectory();
        shown_->fileName = dialog->GetFilename();
        shown_->style = dialog->GetWindowStyleFlag();
        if (answer_ == wxID_OK) dialog->SetPath(path_);
        return answer_;
    }

private:
    ShownFileDialog* shown_;
    wxString path_;
    int answer_;
};

// Collects what reaches the toolkit's error log.
class CapturedErrorLog : public wxLog {
public:
    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override {
        if (level <= wxLOG_Error) errors.push_back(text);
    }
};

wxString utf8(const std::string& text);
// For readable failure messages.
std::string shown(const wxString& text);
std::string shown(const std::vector<wxString>& texts);

class WindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window the way the program does; tests that change the
    // folder's contents first call it themselves.
    void openWindow();

    // The frame's children other than its menu bar and status bar, in order.
    std::vector<wxWindow*> controls() const;
    wxTextCtrl* field(int index) const;  // 0 words, 1 graph, 2 order, 3 dictionary
    void press(int buttonId);
    void chooseMenu(int commandId);
    // The log's text after its start line.
    wxString logAfterStart() const;

    TemporaryFolder folder;
    CapturedErrorLog* errorLog = nullptr;
    ConverterFrame* frame = nullptr;
    bool withPictures = true;

private:
    std::filesystem::path startFolder_;
    wxLog* previousLog_ = nullptr;
};

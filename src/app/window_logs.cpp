#include "app/window_logs.h"

#include <wx/log.h>
#include <wx/textctrl.h>
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include "app/display_text.h"
#include "app/polish_reports.h"

void appendToLog(wxTextCtrl* messageLogControl, std::string_view windows1250Text) {
    // The user may have clicked somewhere into the log: always write at its end.
    messageLogControl->SetInsertionPointEnd();
    messageLogControl->WriteText(fromWindows1250(windows1250Text));
    // A stage runs on the window's thread and takes no input: the log is
    // painted here, as each line comes.
    messageLogControl->Update();
#ifdef __WXMSW__
    // Looking into the queue, taking nothing out, tells Windows that the
    // window still answers, so it is never shown as not responding.
    MSG waiting;
    PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE);
#endif
}

ConversionLog windowLog(wxTextCtrl* messageLogControl) {
    return {.messages = [messageLogControl](std::string_view text) { appendToLog(messageLogControl, text); },
            .errors = [](std::string_view text) { wxLogError("%s", polishReport(text)); }};
}

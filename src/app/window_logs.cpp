#include "app/window_logs.h"

#include <wx/log.h>
#include <wx/textctrl.h>

#include "app/display_text.h"
#include "log/message_log.h"

void showLogsIn(wxTextCtrl* messageLogControl) {
    setMessageLog([messageLogControl](std::string_view text) {
        // The user may have clicked somewhere into the log: always write at its end.
        messageLogControl->SetInsertionPointEnd();
        messageLogControl->WriteText(fromWindows1250(text));
    });
    setErrorLog([](std::string_view text) { wxLogError("%s", fromFileNameBytes(text)); });
}

void stopShowingLogs() {
    setMessageLog(nullptr);
    setErrorLog(nullptr);
}

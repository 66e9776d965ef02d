// Points the core's two logs at the window: progress lines go into the
// message log control, the file layer's reports into the toolkit's error log,
// in Polish.
#pragma once

#include <string_view>

class wxTextCtrl;

void showLogsIn(wxTextCtrl* messageLogControl);
void stopShowingLogs();

// Appends a log text at the control's end and paints the control at once,
// handling no input.
void appendToLog(wxTextCtrl* messageLogControl, std::string_view windows1250Text);

// Points the core's two logs at the window: progress lines go into the
// message log control, the file layer's reports into the toolkit's error log.
#pragma once

class wxTextCtrl;

void showLogsIn(wxTextCtrl* messageLogControl);
void stopShowingLogs();

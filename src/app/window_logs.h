// The window's log for the stage runs: progress lines go into the message
// log control, the file layer's reports into the toolkit's error log, in
// Polish.
#pragma once

#include <string_view>

#include "log/conversion_log.h"

class wxTextCtrl;

// The control outlives the log.
ConversionLog windowLog(wxTextCtrl* messageLogControl);

// Appends a log text at the control's end and paints the control at once,
// handling no input.
void appendToLog(wxTextCtrl* messageLogControl, std::string_view windows1250Text);

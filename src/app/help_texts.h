// The fixed texts of the two help windows, formatted the way the windows
// show them. The address is an argument so that it stays plain text.
#pragma once

#include <wx/string.h>

wxString aboutCaption();
wxString aboutText(const char* email);
wxString descriptionCaption();
wxString descriptionText(const char* webAddress);

// The field text for a file chosen in a file dialog.
#pragma once

#include <wx/string.h>

// The directory and the file name joined by one path separator; a directory
// that already ends with one (the root) gets none added.
wxString joinDirectoryAndName(const wxString& directory, const wxString& name);

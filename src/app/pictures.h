// Where the window finds its two pictures: "./graf/NAME" relative to the
// working directory first, then the copy installed beside the program.
#pragma once

#include <wx/string.h>

// The installed folder relative to the folder of the executable.
wxString installedPictureFolder(const wxString& executablePath);

// The first of the two places that holds the file; "./graf/NAME" when
// neither does, so that a failed load names the expected place.
wxString findPicture(const wxString& name, const wxString& executablePath);

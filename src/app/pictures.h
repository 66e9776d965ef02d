// Where the window finds its two pictures: "./graf/NAME" relative to the
// working directory first, then the copy installed beside the program, then
// the program itself (the arrow built in; on Windows the icon resource), so
// that a start without graf/ still shows both and asks nothing.
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

// The arrow of the three stage buttons.
wxBitmap arrowPicture(const wxString& executablePath);

// The window's icon in every size its file holds; empty when there is none.
wxIconBundle windowIcons(const wxString& executablePath);

// The installed folder relative to the folder of the executable.
wxString installedPictureFolder(const wxString& executablePath);

// The first of the two places that holds the file; "./graf/NAME" when
// neither does, so that a failed load names the expected place.
wxString findPicture(const wxString& name, const wxString& executablePath);

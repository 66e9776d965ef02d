/*
 * Finds and loads the stage arrow and the window icon. Both loaders ask findPicture for a path,
 * keep the toolkit's load errors quiet, and fall back on what the program itself carries. Each
 * registers its image handler first, since wxImage can read a format only through a registered
 * handler.
 */
#include "app/pictures.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "app/embedded_pictures.h"

#ifdef __WXMSW__
#include <wx/msw/private.h>  // wxGetInstance
#endif

wxString installedPictureFolder(const wxString& executablePath) {
    // DirName makes the last part count as a folder, not a file name. From "/opt/k/bin/konwerter",
    // a relative "../share" would normalize to "/opt/k/share".
    wxFileName installed = wxFileName::DirName(wxFileName(executablePath).GetPath() + wxFileName::GetPathSeparator() +
                                               KONWERTER_PICTURES_FROM_BINARY);
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return installed.GetPath();
}

wxString findPicture(const wxString& name, const wxString& executablePath) {
    const wxString local = "./graf/" + name;
    if (wxFileExists(local) || executablePath.empty()) return local;
    const wxString installed = installedPictureFolder(executablePath) + wxFileName::GetPathSeparator() + name;
    return wxFileExists(installed) ? installed : local;
}

wxBitmap arrowPicture(const wxString& executablePath) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    wxImage image;
    {
        wxLogNull quiet;  // a missing or broken file is replaced by the built-in copy
        image.LoadFile(findPicture("konw.jpg", executablePath), wxBITMAP_TYPE_JPEG);
    }
    // The built-in copy also serves when a file was found but could not be decoded.
    if (!image.IsOk()) {
        wxMemoryInputStream builtIn(embeddedArrowPicture, embeddedArrowPictureSize);
        image.LoadFile(builtIn, wxBITMAP_TYPE_JPEG);
    }
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIconBundle windowIcons(const wxString& executablePath) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    wxLogNull quiet;  // without its icon the window keeps the default one
    wxIconBundle icons;
    const wxString file = findPicture("icon1.ico", executablePath);
    // findPicture returns the local path even when no file is there, so existence is checked
    // again.
    if (wxFileExists(file)) icons.AddIcon(file, wxBITMAP_TYPE_ICO);
#ifdef __WXMSW__
    if (icons.IsEmpty()) icons.AddIcon("appicon", wxGetInstance());
#endif
    return icons;
}

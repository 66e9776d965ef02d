#include "app/pictures.h"

#include <wx/filefn.h>
#include <wx/filename.h>

wxString installedPictureFolder(const wxString& executablePath) {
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

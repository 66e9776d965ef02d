/*
 * Lets the user pick a file for one of the four fields and puts its path there. The pressed button
 * decides the field, title, filter and style of a modal dialog, and the folder and name chosen in
 * it are joined into one path. Cancelling leaves the field as it was.
 */
#include "app/file_selection.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include "app/command_ids.h"
#include "app/converter_frame.h"
#include "app/display_text.h"

wxString joinDirectoryAndName(const wxString& directory, const wxString& name) {
    const wxString separator = wxFileName::GetPathSeparator();
    // "/" and "a.txt" give "/a.txt", not "//a.txt"; "/tmp" and "a.txt" get the separator below.
    if (directory.EndsWith(separator)) return directory + name;
    return wxString::Format("%s%s%s", directory, separator, name);
}

void ConverterFrame::browseForFile(int buttonId) {
    struct Browse {
        wxTextCtrl* field;
        const char* title;
        const char* wildcard;
        long style;
    };
    const Browse browse = [&]() -> Browse {
        switch (buttonId) {
            case idBrowseText:
                return {fieldText, "Wybierz plik słownika", "Pliki tekstowe (*.txt)|*.txt|Wszystkie typy (*.*)|*.*", wxFD_OPEN};
            case idBrowseGraph:
                return {fieldGraph, "Wybierz plik nieskompresowany", "Pliki binarne (*.nsk)|*.nsk|Wszystkie typy (*.*)|*.*",
                        wxFD_OPEN};
            case idBrowseOrder:
                return {fieldOrder, "Wybierz plik z sąsiadami (wygenerowany z pliku nieskompresowanego)",
                        "Pliki binarne (*.sas)|*.sas|Wszystkie typy (*.*)|*.*", wxFD_OPEN};
            // Any id not named above lands here, at the output file, with a dialog that saves and
            // asks before replacing an existing file.
            default:
                return {fieldDictionary, "Wybierz plik wynikowy", "Pliki slownika (*.slo)|*.slo|Wszystkie typy (*.*)|*.*",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT};
        }
    }();

    wxFileDialog dialog(this, programText(browse.title), wxEmptyString, wxEmptyString, programText(browse.wildcard),
                        browse.style, wxPoint(100, 100));
    if (dialog.ShowModal() != wxID_OK) return;
    // AppendText adds to what the field holds, so the old path has to go first.
    browse.field->Clear();
    browse.field->AppendText(joinDirectoryAndName(dialog.GetDirectory(), dialog.GetFilename()));
}

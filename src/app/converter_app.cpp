#include "app/converter_app.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "app/converter_frame.h"
#include "app/display_text.h"

namespace {

// The toolkit's own texts (Yes, No, Cancel, its file and picture errors) in
// Polish, from its catalog: on Linux the system's, on Windows locale\ beside
// the program. The C library's locale stays as it is.
void speakPolish() {
#ifdef __WXMSW__
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxFileName::GetPathSeparator() + "locale");
#endif
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_POLISH);
    wxTranslations::Set(translations);
    wxLogNull quiet;  // without the catalog the toolkit speaks English
    translations->AddStdCatalog();
}

}  // namespace

bool ConverterApp::OnInit() {
    speakPolish();
    auto* frame = new ConverterFrame(programText("Ornik's Sylabator PL - konwerter słowników"), wxPoint(50, 50), wxSize(450, 550));
    frame->Show(true);
    return true;
}

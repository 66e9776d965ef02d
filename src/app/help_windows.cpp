/*
 * Shows the about and description texts in modal message boxes over the main window, each handler
 * returning once its box is closed.
 */
#include <wx/msgdlg.h>

#include "app/contact_settings.h"
#include "app/converter_frame.h"
#include "app/help_texts.h"

void ConverterFrame::onAbout(wxCommandEvent&) {
    wxMessageBox(aboutText(contactEmail), aboutCaption(), wxOK | wxICON_INFORMATION, this);
}

void ConverterFrame::onDescription(wxCommandEvent&) {
    wxMessageBox(descriptionText(projectPage), descriptionCaption(), wxOK | wxICON_NONE, this);
}

#include "app/file_drops.h"

#include <wx/textctrl.h>

bool FieldDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    if (files.empty()) return false;
    field_->SetValue(files[0]);
    return true;
}

void acceptDroppedFiles(wxTextCtrl* field) { field->SetDropTarget(new FieldDropTarget(field)); }

void nameStageInTooltip(wxWindow* arrow, int stage) {
    // The arrow has no Windows-1250 form, so these texts go to the toolkit as UTF-8.
    static const char* const tips[] = {"słowa → .nsk", ".nsk → .sas", ".nsk + .sas → .slo"};
    arrow->SetToolTip(wxString::FromUTF8(tips[stage - 1]));
}

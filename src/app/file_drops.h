// What the window offers beyond its fixed layout: each file field takes a
// file dropped on it, and each stage arrow names its stage in a tooltip.
#pragma once

#include <wx/dnd.h>

class wxTextCtrl;
class wxWindow;

// A dropped file's path replaces the field's text, as a file chosen with the
// browse button does; of several files, the first. Nothing else changes.
class FieldDropTarget : public wxFileDropTarget {
public:
    explicit FieldDropTarget(wxTextCtrl* field) : field_(field) {}
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    wxTextCtrl* field_;
};

void acceptDroppedFiles(wxTextCtrl* field);

// The stage an arrow runs, from the file it reads to the file it writes
// ("słowa → .nsk"); stage is 1 to 3.
void nameStageInTooltip(wxWindow* arrow, int stage);

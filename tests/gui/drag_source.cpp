// A small window that drags the file named on its command line, through the
// system's drag and drop, as soon as the left mouse button goes down in it:
// the file manager of the real-drop test.
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/frame.h>

#include <cstdio>

namespace {

class SourceFrame : public wxFrame {
public:
    explicit SourceFrame(const wxString& path)
        : wxFrame(nullptr, wxID_ANY, "drag source", wxPoint(500, 50), wxSize(120, 120)), path_(path) {
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
            wxFileDataObject data;
            data.AddFile(path_);
            wxDropSource source(data, this);
            std::printf("drag result %d\n", static_cast<int>(source.DoDragDrop(wxDrag_CopyOnly)));
            std::fflush(stdout);
        });
    }

private:
    wxString path_;
};

class SourceApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 2) return false;
        (new SourceFrame(argv[1]))->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SourceApp);
int main(int argc, char** argv) { return wxEntry(argc, argv); }

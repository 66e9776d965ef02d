// The application object: its start-up hook builds and shows the main window.
#pragma once

#include <wx/app.h>

class ConverterApp : public wxApp {
public:
    bool OnInit() override;
};

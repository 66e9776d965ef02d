#include "app/converter_app.h"

#include "app/converter_frame.h"
#include "app/display_text.h"

bool ConverterApp::OnInit() {
    auto* frame = new ConverterFrame(programText("Ornik's Sylabator PL - konwerter słowników"), wxPoint(50, 50), wxSize(450, 550));
    frame->Show(true);
    return true;
}

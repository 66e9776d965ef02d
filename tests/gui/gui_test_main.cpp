// The window tests' own main: a display of their own, the toolkit started
// with the program's real application object, and every toolkit assertion
// turned into a test failure.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/init.h>

#include "app/converter_app.h"
#include "stages/window_paths.h"
#include "xvfb_server.h"

namespace {
void failOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition, const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << function.utf8_str() << ": " << condition.utf8_str()
                                          << " " << message.utf8_str();
}
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    XvfbServer display;
    if (!display.start()) return 1;
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GTK_A11Y", "none", 1);

    if (!allocateWorkBuffers()) return 1;
    wxApp::SetInstance(new ConverterApp);
    if (!wxEntryStart(argc, argv)) return 1;
    wxSetAssertHandler(failOnAssert);
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}

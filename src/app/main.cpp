// konwerter: the desktop program. The working buffers exist before the
// application object, as every stage expects them.

#include <cstdio>

#include <wx/app.h>

#include "app/converter_app.h"
#include "stages/window_paths.h"

wxIMPLEMENT_APP_NO_MAIN(ConverterApp);

int main(int argc, char** argv) {
    if (!allocateWorkBuffers()) {
        std::fputs("konwerter: out of memory\n", stderr);
        return 1;
    }
    return wxEntry(argc, argv);
}

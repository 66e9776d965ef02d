#include "platform/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/internal/system_path.h"

// argv holds the command line in the active code page, which loses the
// letters it has no place for.
ProgramArguments::ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide) {
        for (int index = 0; index < count; ++index) texts_.push_back(utf8Text(wide[index]));
        LocalFree(wide);
    } else {
        texts_.assign(argv, argv + argc);
    }
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

/*
 * Copies argv into strings of its own, with a null-terminated pointer list.
 */
#include "platform/command_line.h"

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc) {
    // Changing texts_ after this could leave pointers_ dangling.
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

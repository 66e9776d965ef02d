// The program's arguments as UTF-8, the form every path takes here: on
// Windows read from the wide command line, so that no code page changes a
// name; elsewhere argv as it is.
#pragma once

#include <string>
#include <vector>

class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);
    int count() const { return static_cast<int>(texts_.size()); }
    // argv's form, ending with a null pointer; lives as long as this object.
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

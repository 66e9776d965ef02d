// The reason of a failed system call, as the reports name it.
#pragma once

#include <string>

// "error N: reason" for the errno of a failed call of this layer. On Windows
// an error the C runtime has no errno for keeps the system's own code and
// says what the system means by it ("Windows error 32: the file is in use by
// another program; close it and try again").
std::string systemErrorText(int error);

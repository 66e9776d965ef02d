// The system's error codes as this layer's errno values.
#pragma once

#include <windows.h>

#include <string_view>

// A code the C runtime has no errno for travels as windowsErrorBase + code,
// so that the report can say what the system means.
constexpr int windowsErrorBase = 1 << 20;
// A name Windows keeps for a device, given for a file (con.slo, com1.txt).
constexpr int deviceNameErrno = windowsErrorBase - 1;

int errnoOf(DWORD error);

// Whether the last part of path is a device's name with an extension
// ("con.slo", "com1.txt"), which Windows before 11 takes for the device
// itself, so that no file there can have it. A device named as such ("NUL")
// is meant.
bool namesDeviceAsFile(std::string_view path);

// The system's error codes as this layer's errno values.
#pragma once

#include <windows.h>

#include <string_view>

// A code the C runtime has no errno for travels as windowsErrorBase + code,
// so that the report can say what the system means.
constexpr int windowsErrorBase = 1 << 20;
// A name Windows keeps for a device (con.slo, NUL, com1.txt): no file has it.
constexpr int deviceNameErrno = windowsErrorBase - 1;

int errnoOf(DWORD error);

// Whether the last part of path is a device's name, with or without an
// extension, as Windows reads it.
bool isDeviceName(std::string_view path);

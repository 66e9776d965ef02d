// Where the help windows send the user. Both are shown as plain text, so any
// character, "%" included, appears as it is written here.
#pragma once

inline constexpr const char* contactEmail = "konwerter@example.org";
inline constexpr const char* projectPage = "http://www.example.org/sylabator/";

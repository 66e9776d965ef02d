// Where the help windows send the user: the build settings SLO_CONTACT_EMAIL
// and SLO_PROJECT_PAGE. Both are shown as plain text, so any character, "%"
// included, appears as it is written there.
#pragma once

inline constexpr const char* contactEmail = KONWERTER_CONTACT_EMAIL;
inline constexpr const char* projectPage = KONWERTER_PROJECT_PAGE;

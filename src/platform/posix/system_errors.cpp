/*
 * Words an errno value for reports, its number first.
 */
#include "platform/system_errors.h"

#include <cstring>

std::string systemErrorText(int error) { return "error " + std::to_string(error) + ": " + std::strerror(error); }

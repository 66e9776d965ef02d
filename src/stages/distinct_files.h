// Every run that writes files first makes sure that it will not write over a
// file it reads, nor write two of its outputs into one file, and that each
// output can be written at all. The stage runs,
// slo convert and the window's arrows all ask here, before anything runs.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "log/conversion_log.h"

// True when no output is one of the inputs and the outputs are distinct
// files. Otherwise "TEN SAM PLIK" in the message log and the two names in
// the error log, and false. Empty names are not files and are left out, and
// so are devices and FIFOs, which are written into and never replaced: two
// outputs may both go to the null device.
bool filesAreDistinct(std::initializer_list<const char*> inputs, std::initializer_list<const char*> outputs, const ConversionLog& log);

// True when each output can be written where its name leads (an empty name
// cannot). Otherwise "ZLE ZAPISANY" in the message log, the name and the
// reason in the error log, and false.
bool outputsCanBeWritten(const std::vector<std::string>& outputs, const ConversionLog& log);

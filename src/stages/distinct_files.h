// Every run that writes files first makes sure that it will not write over a
// file it reads, nor write two of its outputs into one file. The stage runs,
// slo convert and the window's arrows all ask here, before anything runs.
#pragma once

#include <initializer_list>

// True when no output is one of the inputs and the outputs are distinct
// files. Otherwise "TEN SAM PLIK" in the message log and the two names in
// the error log, and false. Empty names are not files and are left out.
bool filesAreDistinct(std::initializer_list<const char*> inputs, std::initializer_list<const char*> outputs);

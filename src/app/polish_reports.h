// The file layer's reports, which it writes in English for slo, as the
// window says them: in Polish. A report of a shape not known here is shown
// as it is.
#pragma once

#include <string_view>

#include <wx/string.h>

// report: a text of the error log (file names in the file-name bytes).
wxString polishReport(std::string_view report);

#include "app/display_text.h"

#include <wx/fontenc.h>
#include <wx/strconv.h>

#include "text/windows1250.h"

namespace {

const wxMBConv& windows1250Conversion() {
    static wxCSConv conversion(wxFONTENCODING_CP1250);
    return conversion;
}

// The narrow form the core's paths take: UTF-8 on Windows, which the core
// turns into the wide names of the system calls, whatever the code page;
// elsewhere the system's own file-name bytes.
const wxMBConv& fileNameConversion() {
#ifdef __WINDOWS__
    return wxConvUTF8;
#else
    return wxConvFile;
#endif
}

// Converts as a whole when it can; otherwise byte by byte, so that one bad
// byte costs one character, not the whole text.
wxString convertForgiving(std::string_view bytes, const wxMBConv& conversion) {
    if (bytes.empty()) return wxString();
    wxString whole(bytes.data(), conversion, bytes.size());
    if (!whole.empty()) return whole;
    wxString shown;
    for (char byte : bytes) {
        wxString one(&byte, conversion, 1);
        shown += one.empty() ? wxString(wxUniChar(0xFFFD)) : one;
    }
    return shown;
}

}  // namespace

wxString programText(const char* utf8Text) { return fromWindows1250(windows1250(utf8Text)); }

wxString fromWindows1250(std::string_view bytes) { return convertForgiving(bytes, windows1250Conversion()); }

wxString fromFileNameBytes(std::string_view bytes) { return convertForgiving(bytes, fileNameConversion()); }

std::optional<std::string> toFileNameBytes(const wxString& text) {
    if (text.empty()) return std::string();
    // Not fn_str(): on Windows that gives the wide form.
    const wxScopedCharBuffer bytes = text.mb_str(fileNameConversion());
    if (!bytes.data() || bytes.length() == 0) return std::nullopt;
    return std::string(bytes.data(), bytes.length());
}

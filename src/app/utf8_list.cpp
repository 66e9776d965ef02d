/*
 * Asks whether a word list should be read as UTF-8, and converts such a list to Windows-1250.
 * Reading loads the file first and converts it in a second step, so a failed conversion can be
 * reported with the line, column and character that stopped it.
 */
#include "app/utf8_list.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/display_text.h"
#include "filter/list_encoding.h"
#include "filter/list_file.h"

namespace {

// "znak U+0436 (ж), którego nie ma w Windows-1250", or the bytes that are
// not UTF-8.
wxString whatCannotBeRead(const EncodingProblem& problem) {
    // A negative code point marks bytes that form no character, so there is none to show.
    if (problem.codePoint < 0) return programText("bajty, które nie są zapisem UTF-8");
    // At least four hex digits: 0x436 gives "U+0436", 0x1F600 gives "U+1F600".
    const wxString code = wxString::Format("U+%04lX", static_cast<unsigned long>(problem.codePoint));
    const wxString letter(wxUniChar(static_cast<wxUint32>(problem.codePoint)));
    return programText("znak ") + code + " (" + letter + ")" + programText(", którego nie ma w Windows-1250");
}

}  // namespace

bool askToReadAsUtf8(wxWindow* parent) {
    wxMessageDialog question(parent,
                             programText("Lista słów wygląda na zapisaną w UTF-8 (tak zapisuje ją Notatnik).\n"
                                         "Czy odczytać ją jako UTF-8?\n\n"
                                         "Tak: litery zostaną zamienione na Windows-1250, w którym czyta je gra.\n"
                                         "Nie: lista zostanie odczytana tak, jak jest zapisana."),
                             programText("Lista w UTF-8"), wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(wxID_YES, wxID_NO);  // Polish, as the stage 2 question's
    return question.ShowModal() == wxID_YES;
}

bool readListAsUtf8(const char* path, std::string& windows1250Bytes, const ConversionLog& log) {
    std::string bytes, problem;
    if (!loadWordList(path, ListEncoding::windows1250, bytes, problem, log)) {
        // With problem empty, nothing is logged here and the caller only gets false.
        if (!problem.empty()) wxLogError("%s", fromFileNameBytes(problem));
        return false;
    }
    EncodingProblem where;
    if (utf8ListToWindows1250(bytes, windows1250Bytes, where)) return true;
    // The casts make the numbers match %lu, whatever integer type the fields have.
    wxLogError(programText("Listy „%s” nie da się odczytać jako UTF-8: w wierszu %lu, kolumnie %lu stoi %s. Nic nie zapisano."),
               fromFileNameBytes(path), static_cast<unsigned long>(where.line), static_cast<unsigned long>(where.column), whatCannotBeRead(where));
    return false;
}

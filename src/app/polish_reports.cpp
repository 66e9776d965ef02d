/*
 * Turns an English error report into Polish by taking it apart from the end. The closing "nothing
 * written" goes first, then the system's reason in brackets, and what is left is matched against a
 * table of sentence shapes. The pieces are translated separately and joined again, with translated
 * and filled calling each other for a phrase inside a phrase. Whatever matches nothing passes
 * through as file-name bytes, so no report is lost.
 */
#include "app/polish_reports.h"

#include <cerrno>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "app/display_text.h"

namespace {

// A shape of report: {1}, {2}, {3} take the groups, names as they are,
// "{=2}" the second group translated as a phrase of its own.
struct Shape {
    std::regex pattern;
    const char* polish;
};

// Declared ahead because filled and translated call each other. Each such call gets a shorter text
// than the one before, so the recursion ends.
wxString translated(const std::string& text);

// Copies the Polish pattern piece by piece, putting a matched group in place of each placeholder.
// The pattern's own text is UTF-8, while the groups hold file-name bytes, so the two are converted
// differently.
wxString filled(const char* polish, const std::smatch& groups) {
    wxString out;
    for (const char* at = polish; *at;) {
        const char* open = std::strchr(at, '{');
        if (!open) {
            out += wxString::FromUTF8(at);
            break;
        }
        out += wxString::FromUTF8(std::string(at, open));
        const bool phrase = open[1] == '=';
        // The group number is a single digit: in "{2}" it stands at open[1], in "{=2}" at open[2].
        // Groups above 9 cannot be named this way.
        const std::size_t group = static_cast<std::size_t>(open[phrase ? 2 : 1] - '0');
        const std::string part = groups[group].str();
        out += phrase ? translated(part) : fromFileNameBytes(part);
        // Goes on after the closing brace, which every placeholder in the table must have: without
        // it strchr returns null.
        at = std::strchr(open, '}') + 1;
    }
    return out;
}

const std::vector<Shape>& shapes() {
    // Built on the first call and kept, as compiling the expressions is slow. The Polish texts are
    // string literals, so the pointers to them stay valid.
    static const std::vector<Shape> all = [] {
        std::vector<std::pair<const char*, const char*>> table = {
            {"can't open file '(.*)'", "nie można otworzyć pliku „{1}”"},
            {"Read error on file '(.*)': it ended after ([0-9]+) of its ([0-9]+) bytes",
             "błąd odczytu pliku „{1}”: skończył się po {2} z {3} bajtów"},
            {"Read error on file '(.*)'", "błąd odczytu pliku „{1}”"},
            {"Write error on file '(.*)'", "błąd zapisu pliku „{1}”"},
            {"can't close file '(.*)'", "nie można zamknąć pliku „{1}”"},
            {"can't rename file '(.*)' to '(.*)'", "nie można zmienić nazwy pliku „{1}” na „{2}”"},
            {"can't write '(.*)': (.*)", "nie można zapisać „{1}”: {=2}"},
            {"'(.*)' is the file '(.*)', which this run reads", "„{1}” to plik „{2}”, który ten etap czyta"},
            {"'(.*)' and '(.*)' are one file, and both are written", "„{1}” i „{2}” to jeden plik, a zapisane miałyby być oba"},
            {"the name is empty", "nazwa jest pusta"},
            {"a name ending in '(.*)' names a folder", "nazwa zakończona znakiem „{1}” jest nazwą folderu"},
            {"it is a folder", "to jest folder"},
            {"it is a socket", "to jest gniazdo"},
            {"it is a disk's device, not a file", "to jest urządzenie dysku, nie plik"},
            {"it is a symbolic link to '(.*)', which does not exist", "to dowiązanie do „{1}”, którego nie ma"},
            {"it cannot be reached", "nie da się do niego dotrzeć"},
            {"the name is longer than the system takes", "nazwa jest dłuższa, niż przyjmuje system"},
            {"the path is longer than the ([0-9]+) bytes a path may have here",
             "ścieżka jest dłuższa niż {1} bajtów, które może tu mieć"},
            {"the folder '(.*)' does not exist", "folder „{1}” nie istnieje"},
            {"'(.*)' is not a folder", "„{1}” nie jest folderem"},
            {"the folder '(.*)' does not take new files", "folder „{1}” nie przyjmuje nowych plików"},
        };
        std::vector<Shape> shapes;
        for (auto [english, polish] : table) shapes.push_back({std::regex(english), polish});
        return shapes;
    }();
    return all;
}

// The system's reason by its errno, or the text as it stands.
wxString reasonOf(int error, const std::string& english) {
    struct Known {
        int error;
        const char* polish;
    };
    static const Known known[] = {
        {ENOENT, "nie ma takiego pliku ani folderu"},
        {EACCES, "brak uprawnień"},
        {EPERM, "brak uprawnień"},
        {ENOSPC, "brak miejsca na dysku"},
        {EISDIR, "to jest folder"},
        {ENOTDIR, "część ścieżki nie jest folderem"},
        {EEXIST, "plik już istnieje"},
        {EROFS, "dysk jest tylko do odczytu"},
        {ENAMETOOLONG, "za długa nazwa"},
        {EIO, "błąd wejścia-wyjścia"},
    };
    // The errno names take the values of the platform built for, so the number in a report is
    // meaningful only on the system that wrote it.
    for (const Known& each : known)
        if (each.error == error) return wxString::FromUTF8(each.polish);
    return fromFileNameBytes(english);
}

// Windows codes are numbered apart from errno, so they need a list of their own; a code not listed
// keeps the English reason.
wxString windowsReasonOf(unsigned long code, const std::string& english) {
    switch (code) {
        case 32:
        case 33: return programText("plik jest używany przez inny program; zamknij go i spróbuj ponownie");
        case 123:
        case 161: return programText("Windows nie dopuszcza takiej nazwy: nazwa pliku nie może zawierać znaków : * ? \" < > | ani znaków sterujących");
        case 19: return programText("dysk jest zabezpieczony przed zapisem");
        case 21: return programText("napęd nie jest gotowy");
        default: return fromFileNameBytes(english);
    }
}

// " (error N: reason)", as withSystemReason adds it, in Polish.
wxString translatedReason(const std::string& reason) {
    static const std::regex errnoReason("error ([0-9]+): (.*)");
    static const std::regex windowsReason("Windows error ([0-9]+): (.*)");
    std::smatch groups;
    // regex_match needs the whole text to fit, so a Windows error cannot pass for an errno one.
    // The groups point into reason, which must outlive them.
    if (std::regex_match(reason, groups, windowsReason))
        return programText("błąd Windows ") + groups[1].str() + ": " + windowsReasonOf(std::stoul(groups[1].str()), groups[2].str());
    if (std::regex_match(reason, groups, errnoReason))
        return programText("błąd ") + groups[1].str() + ": " + reasonOf(std::stoi(groups[1].str()), groups[2].str());
    // Only the opening words are compared; the Polish sentence replaces the whole reason.
    if (reason.starts_with("Windows keeps this name for a device"))
        return programText("tę nazwę Windows zastrzega dla urządzenia (CON, PRN, AUX, NUL, COM1–COM9, LPT1–LPT9, "
                           "także z rozszerzeniem); wybierz inną nazwę");
    return fromFileNameBytes(reason);
}

// "can't open file 'a.txt' (error 2: No such file or directory); nothing written" loses its ending
// first, then splits into "can't open file 'a.txt'" and "error 2: No such file or directory". With
// ENOENT being 2, the parts come back as "nie można otworzyć pliku „a.txt” (błąd 2: nie ma takiego
// pliku ani folderu); nic nie zapisano".
wxString translated(const std::string& text) {
    static const std::string nothingWritten = "; nothing written";
    if (text.ends_with(nothingWritten))
        return translated(text.substr(0, text.size() - nothingWritten.size())) + programText("; nic nie zapisano");
    // The system's reason closes the report, in brackets.
    static const std::regex withReason("(.*) \\(((Windows )?error [0-9]+: .*|Windows keeps this name .*)\\)");
    std::smatch groups;
    if (std::regex_match(text, groups, withReason))
        return translated(groups[1].str()) + " (" + translatedReason(groups[2].str()) + ")";
    // The first shape that fits the whole text wins, so a new shape that overlaps another must
    // stand before the more general one.
    for (const Shape& shape : shapes())
        if (std::regex_match(text, groups, shape.pattern)) return filled(shape.polish, groups);
    return fromFileNameBytes(text);
}

}  // namespace

wxString polishReport(std::string_view report) {
    wxString polish = translated(std::string(report));
    // The capital is set last and once, since the inner phrases also come from translated and must
    // stay lower case. An empty report stays empty.
    return polish.Left(1).Upper() + polish.Mid(1);
}

/*
 * Builds the captions and bodies of the about and description boxes. The Polish literals pass
 * through programText before display. Each body is a format string filled in afterwards, so a
 * percent sign inside it has a meaning, while the two addresses come from the caller.
 */
#include "app/help_texts.h"

#include "app/display_text.h"

wxString aboutCaption() { return programText("O programie"); }

wxString aboutText(const char* email) {
    const wxString format = programText(
        "Witaj w konwerterze slownika do gry Ornik's Sylabator PL versja 1.00 !! \n"
        "Gra zostala napisana pod %s \n"
        "Jeżeli chcesz skontaktować się z autorem napisz na adres:\n");
    // The address is appended after formatting, so a percent sign in it is shown as typed and not
    // read as a conversion. Only the toolkit's name goes through the %s.
    return wxString::Format(format, "wxWindows 2.4.1") + programText(email);
}

wxString descriptionCaption() { return programText("Opis działania"); }

wxString descriptionText(const char* webAddress) {
    // This is a format too: its one %s takes the web address, and the doubled sign in "150%%" is
    // shown as "150%". A single percent sign added to the text would be read as the start of a
    // conversion.
    const wxString format = programText(
        "Program dokonuje konwersji słownika z postaci pliku tekstowego zawierającego słowa\n"
        "do pliku słownika rozumianego przez grę Ornik's Sylabator.\n"
        "Konwersja może trwać nawet około dwóch godzin, więc zastanów się, czy nie łatwiej \n"
        "będzie pobrać gotowy plik słownika ze strony %s\n"
        " (zajmuje mniejniż 1,5MB)\n"
        "\n"
        "Jeżeli nie masz dostępu do sieci lub chcesz stworzyć własny słownik (np. zawierający\n"
        "słowa z innego języka lub limitujący długość wyrazów poprzez wyrzucenie ze słownika\n"
        "wszystkich dłuższych od np. 7 liter to musisz skorzystać z tego programu)\n"
        "Uwagi techniczne:\n"
        " 1) Musisz dokonywać konwersji stopniowo (najlepiej wybierz od razu wszystkie\n"
        " nazwy plików, a potem klikaj na strzałki prowadzące od etapu do następnego\n"
        "2) Pliki nieskompresowany(*.nsk) i sąsiadów(*.sas) można usunąć po skończeniu konwersji\n"
        "3) Ostatni etap konwersji korzysta zarówno z pliku NSK i SAS\n"
        "4) Plik wejściowy powinien składać się z pojedyńczych słów - po jednym w każdym wierszu\n"
        "5) Plik wyjściowy będzie zazwyczaj ponad 10-krotnie mniejszy od wielkości pliku słownika,\n"
        "jednak aby go uzyskać potrzeba stworzyć pliki NSK i SAS, które zajmują w sumie około 150%%\n"
        "wielkości pliku słownikowego (jednak można je usunąć, gdy powstanie plik wynikowy\n"
        "6) Warto obserwować okno komunikatów, aby stwierdzić, czy konwersja powiodła się i czy\n"
        "została już ukończona");
    return wxString::Format(format, programText(webAddress));
}

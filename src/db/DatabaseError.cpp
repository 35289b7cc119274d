/*
 * Builds the DatabaseError for a refusal code, with its message already filled in. wording() picks
 * the error kind and a sentence template for the code, and refusal() walks that template once,
 * putting the caller's details where the markers stand. No state is kept between calls, so the
 * result depends on the arguments alone.
 */
#include "db/DatabaseError.h"

namespace db {

namespace {

// Points at string constants that live as long as the program, so a Wording can be copied and
// returned freely.
struct Wording {
    ErrorKind kind;
    const char* text; // %1, %2 … stand for the details
};

// There is no default case: an enumerator added without a case here leaves the switch and comes
// back as InvalidInput with an empty sentence.
Wording wording(Refusal what) {
    using K = ErrorKind;
    switch (what) {
    case Refusal::LibraryNotLoaded:
        return {K::ClientLibraryMissing,
                "Firebird klijentska biblioteka %1 ne može da se učita: %2"};
    case Refusal::NotConnected:
        return {K::ConnectionLost, "Veza sa bazom podataka nije uspostavljena."};
    case Refusal::ConnectionGone:
        return {K::ConnectionLost, "Veza sa bazom podataka više ne postoji."};
    case Refusal::AlreadyConnected:
        return {K::InvalidInput, "Veza sa bazom je već uspostavljena."};
    case Refusal::NoDatabase:
        return {K::InvalidInput, "Veza nije podešena: nije zadata baza podataka."};
    case Refusal::ConnectingStopped:
        return {K::ConnectionLost, "Povezivanje sa serverom je prekinuto."};
    case Refusal::ServerSilent:
        return {K::ConnectionLost,
                "Veza sa serverom baze podataka ne postoji: server %1 (port %2) se ne javlja ni "
                "posle %3 s. Proverite da li server radi i da li je mreža u redu."};
    case Refusal::ParameterCount:
        return {K::InvalidInput, "Naredba očekuje %1 parametara, a dato je %2."};
    case Refusal::ColumnType:
        return {K::InvalidInput, "Nepodržan tip kolone %1."};
    case Refusal::SeveralTables:
        return {K::NotEditable, "Ova lista se ne može menjati: redovi nisu iz jedne tabele."};
    case Refusal::KeyNotInList:
        return {K::NotEditable, "Ova lista se ne može menjati: ključna kolona %1 nije u listi."};
    case Refusal::NoPrimaryKey:
        return {K::NotEditable, "Ova lista se ne može menjati: tabela %1 nema primarni ključ."};
    case Refusal::UpdateConflict:
        return {K::UpdateConflict, kUpdateConflictText};
    case Refusal::ListClosed:
        return {K::InvalidInput, "Operacija nije moguća (%1): lista nije otvorena."};
    case Refusal::ListWalked:
        return {K::NotEditable, "Lista se upravo čita do kraja (štampa); izmene sačekajte dok se "
                                "to ne završi."};
    case Refusal::NothingToPost:
        return {K::NotEditable, "Nije moguće sačuvati: lista nije u stanju izmene ili unosa."};
    case Refusal::NothingToDelete:
        return {K::InvalidInput, "Brisanje nije moguće: lista je prazna."};
    case Refusal::UnknownColumn:
        return {K::InvalidInput, "Kolona %1 ne postoji u ovoj listi."};
    case Refusal::BadText:
        return {K::InvalidInput, "'%1' %2"};
    case Refusal::TooLong:
        return {K::InvalidInput, "tekst je duži nego što polje prima (znakova: %1, najviše %2)."};
    }
    return {K::InvalidInput, ""};
}

} // namespace

// Details are matched by position: ParameterCount with {"3", "2"} reads "Naredba očekuje 3
// parametara, a dato je 2."
DatabaseError refusal(Refusal what, const std::vector<std::string>& details) {
    const Wording w = wording(what);
    std::string text;
    for (const char* p = w.text; *p; ++p) {
        // Markers have one digit, %1 to %9; any other percent sign is copied as it stands. Looking
        // at p[1] stays inside the string, since after the last character it finds the terminating
        // zero.
        if (p[0] != '%' || p[1] < '1' || p[1] > '9') {
            text += *p;
            continue;
        }
        const auto index = static_cast<std::size_t>(p[1] - '1');
        // A marker without a matching detail is dropped, and the text around it stays.
        if (index < details.size())
            text += details[index];
        // Steps onto the digit, and the loop then steps past it. The inserted detail is not
        // scanned again, so a "%1" inside a user's value appears unchanged.
        ++p;
    }
    return DatabaseError(w.kind, text);
}

} // namespace db

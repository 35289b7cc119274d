/*
 * Picks the user's text by the exception's dynamic type. File errors get a Serbian sentence with
 * the path and the system's reason; database errors get a lead sentence for their kind and, where
 * it applies, the field's name; anything else keeps its own text.
 */
#include "store/ErrorText.h"

#include "db/DatabaseError.h"
#include "orders/OrderColumns.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <filesystem>
#include <string_view>

namespace store {

namespace {

// There is no default branch, so a compiler can warn when a new kind is not handled. ServerError
// leaves the switch for the general sentence at the end.
const char* lead(db::ErrorKind kind) {
    switch (kind) {
    case db::ErrorKind::ConnectionLost:
        return "Veza sa serverom baze podataka ne postoji: server ne radi ili je mreža u "
               "prekidu. Kada server ponovo proradi, ponovo pokrenite program.";
    case db::ErrorKind::AlreadyOpened:
        return "Bazu talupex.fdb trenutno koristi drugi program (npr. otvoren prozor TALUPEX). "
               "Zatvorite ga, ili za zajednički rad podesite server u connection.ini.";
    case db::ErrorKind::UpdateConflict:
        return db::kUpdateConflictText;
    case db::ErrorKind::NotEditable:
        return "Ova lista se ne može menjati.";
    case db::ErrorKind::InvalidInput:
        return "Vrednost ili naredba nije ispravna za bazu podataka.";
    case db::ErrorKind::ClientLibraryMissing:
        return "Firebird klijentska biblioteka ne može da se učita. Instalirajte pakete "
               "libfbclient2 i firebird3.0-server-core, ili proverite ClientLibrary u "
               "connection.ini.";
    case db::ErrorKind::ServerError:
        break;
    }
    return "Baza podataka je prijavila grešku.";
}

// The order table's columns under the names the window gives their fields.
std::string fieldName(const std::string& column) {
    // An empty label means the window has no name for the column, so the database's own name is
    // shown instead.
    const std::string_view label = orders::columnLabel(column);
    return std::string(label.empty() ? std::string_view(column) : label);
}

std::string databaseText(const db::DatabaseError& e) {
    // The layer's own errors already say it in the user's words.
    if (e.iscCode() == 0 && e.kind() != db::ErrorKind::ClientLibraryMissing)
        return e.what();
    return std::string(lead(e.kind())) + "\n" + e.what();
}

} // namespace

std::string userMessage(const std::exception& error) {
    // The standard library's own text is English and names whole paths, however long.
    if (const auto* f = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = "Greška pri radu sa datotekom";
        // path1 may be empty; the text then goes straight on to the system's reason.
        if (!f->path1().empty())
            text += ": " + platform::pathForMessage(platform::utf8Path(f->path1()));
        return text + ": " + platform::errorCodeText(f->code());
    }
    const auto* e = dynamic_cast<const db::DatabaseError*>(&error);
    if (!e)
        return error.what();
    // The field goes in front of the whole database text, lead included, so the user first sees
    // where the refused value is.
    if (!e->column().empty())
        return "Polje „" + fieldName(e->column()) + "“: " + databaseText(*e);
    return databaseText(*e);
}

} // namespace store

#pragma once
// How a message names an order: by what the window's list shows (client code, number and
// payer), with the ID beside for the database, "Nalog 12/3 (ID 5, Petar Petrović)". The
// preview's warnings and the tool's check say it the same way.

#include <QString>
#include <cstddef>

namespace db {
class Query;
}

namespace print {

// The order on `row` of the open list; the parts the list lacks or leaves empty are left out
// ("Nalog u redu 4" when it has none of them).
QString orderName(const db::Query& list, std::size_t row);

} // namespace print

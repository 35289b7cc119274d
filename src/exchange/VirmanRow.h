#pragma once
// An order of the list as the exchange formats read it: the columns of VIRMAN that a bank
// file needs, typed.

#include "payments/Order.h"
#include "text/Formats.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace db {
class Query;
}

namespace exchange {

// The order's printed values (payments::Order) and what a bank file adds to them.
struct VirmanRow : payments::Order {
    std::int64_t id = 0;
    QString placeAndDate;   // MESTODAT
    text::Date valueDate{}; // DATUM
};

// Every order of an open list, from its first row to its last (orders::RowWalk: read in
// place, after a pending edit is stored).
std::vector<VirmanRow> virmanRows(db::Query& list);

} // namespace exchange

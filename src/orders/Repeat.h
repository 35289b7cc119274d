#pragma once
// "Ponovi naloge…": a set of the list's orders stored again as new orders, with a new value
// date and place, and a period named in their purposes and references moved on ("11/2026"
// to "12/2026"); all in one transaction, or none.

#include "db/Value.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Query;
}

namespace orders {

// The rows a command works on: every row of the list, or some of its fetched rows (a
// selection in the grid).
struct ListRows {
    std::optional<std::vector<std::size_t>> rows; // nullopt: the whole list, walked to its end
};

// Calls `visit` with each row of `rows`, in their order, the list held still meanwhile
// (RowWalk: a pending edit is settled first).
void forEachRow(db::Query& list, const ListRows& rows,
                const std::function<void(std::size_t row)>& visit);

struct OrdersTotal {
    std::size_t count = 0;
    std::int64_t amountHundredths = 0; // held at the largest amount rather than overflowing
};
OrdersTotal ordersTotal(db::Query& list, const ListRows& rows);

struct RepeatChange {
    db::Date valueDate;
    QString place;      // MESTODAT of every copy
    QString periodFrom; // empty: purposes and references are copied as they are
    QString periodTo;
};

// `text` with every `from` that no digit stands right beside replaced by `to` ("11/2026" in
// "porez 11/2026" but not in "111/2026").
QString withPeriod(const QString& text, const QString& from, const QString& to);

// The first period `text` names as month/year or month.year ("11/2026", "10.2026") and the
// month after it written the same way ("12/2026", "11.2026"); nullopt when it names none.
std::optional<std::pair<QString, QString>> nextPeriod(const QString& text);

// Stores a copy of each order of `rows`: every column as it is but the ID (new), the value
// date and the place (`change`'s), and the period replaced in the purpose and both
// references, a model-97 reference that was right getting its control number anew. One
// transaction: on any error nothing is stored. Returns the new orders' IDs in order.
std::vector<std::int64_t> repeatOrders(db::Query& list, const ListRows& rows,
                                       const RepeatChange& change);

} // namespace orders

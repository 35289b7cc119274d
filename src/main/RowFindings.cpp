#include "main/RowFindings.h"

#include "db/Query.h"
#include "orders/StoredOrder.h"
#include "payments/OrderCheck.h"

#include <QStringList>
#include <optional>

namespace mainwindow {

widgets::RowNote orderFindingsNote(const db::Query& list, std::size_t row) {
    QStringList reasons;
    try {
        const bool current = list.currentRow() == row;
        reasons = payments::orderProblems(
            orders::readOrder(list, current ? std::nullopt : std::optional(row)));
    } catch (const std::exception&) {
        // A list of other columns, or a row that cannot be read now: nothing to mark.
        return {};
    }
    if (reasons.isEmpty())
        return {};
    return {QStringLiteral("!"), reasons.join(u'\n')};
}

} // namespace mainwindow

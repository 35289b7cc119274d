// check [filter options]: the orders of the (filtered) list that would print wrongly or get
// no NBS IPS QR code on their slip, one line each: "<id>: <reasons>". Exit status 1 when
// any order is listed.
#include "Commands.h"
#include "Interruption.h"
#include "OrderList.h"
#include "WorkingFolder.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "print/PaymentOrder.h"

#include <iostream>

namespace admin {

int runCheck(Args args) {
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(args);
    db::Connection connection;
    connectWorkingFolder(connection);
    const CancelOnTermination cancel(connection);
    db::Query list(connection);
    openOrderList(list, filter);
    const std::size_t id = list.fieldIndex("ID");
    bool listed = false;
    // Fetched rows are read in place: the list need not move row by row.
    for (std::size_t row = 0; row < list.fetchedCount() || list.fetchMore(256) > 0; ++row) {
        throwIfInterrupted();
        const QStringList reasons = payments::orderProblems(print::paymentOrder(list, row));
        if (reasons.isEmpty())
            continue;
        listed = true;
        std::cout << db::valueToText(list.valueAt(row, id)) << ": "
                  << reasons.join(QStringLiteral("; ")).toStdString() << '\n';
    }
    return listed ? 1 : 0;
}

} // namespace admin

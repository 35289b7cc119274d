// check [filter options]: the orders of the (filtered) list that would print wrongly or get
// no NBS IPS QR code on their slip, one line each: "Nalog 12/3 (ID 5, payer): <reasons>".
// Exit status 1 when any order is listed.
#include "Commands.h"
#include "Interruption.h"
#include "ListOptions.h"
#include "db/Query.h"
#include "orders/OrderList.h"
#include "orders/StoredOrder.h"
#include "print/OrderName.h"

#include <iostream>

namespace admin {

int runCheck(Args args) {
    const std::optional<orders::FilterTexts> filter = parseFilterOptions(args);
    WorkingList working(filter);
    db::Query& list = working.query();
    const orders::OrderColumns columns(list);
    bool listed = false;
    for (orders::ListWalk walk(list); !walk.atEnd(); walk.next()) {
        throwIfInterrupted();
        const std::size_t row = walk.row();
        const QStringList reasons = payments::orderProblems(orders::readOrder(list, columns, row));
        if (reasons.isEmpty())
            continue;
        listed = true;
        std::cout << print::orderName(list, row).toStdString() << ": "
                  << reasons.join(QStringLiteral("; ")).toStdString() << '\n';
    }
    return listed ? 1 : 0;
}

} // namespace admin

// codes: the payment codes' bases in use, the working folder's own file first.
#include "Commands.h"
#include "WorkingFolder.h"
#include "payments/Catalogues.h"

#include <iostream>

namespace admin {

int runCodes(Args args) {
    if (!args.empty())
        throw UsageError{"codes ne prima argumente"};
    useCatalogues();
    for (const payments::PaymentBasis& b : payments::paymentCodes().all()) {
        QString line = QStringLiteral("%1 %2 %3")
                           .arg(b.number, 2, 10, QLatin1Char('0'))
                           .arg(b.group)
                           .arg(b.latin);
        if (b.since.isValid())
            line += QStringLiteral(" (od %1)").arg(b.since.toString(QStringLiteral("dd.MM.yyyy")));
        std::cout << line.toStdString() << '\n';
    }
    return 0;
}

} // namespace admin

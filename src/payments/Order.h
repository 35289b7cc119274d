#pragma once

#include <QString>

namespace payments {

// The values of an order that the forms print and a slip's code is built from, as the
// order list holds them.
struct Order {
    QString payer;
    QString payerAccount;
    QString payerModel;
    QString payerReference;
    QString paymentCode;
    QString currency = QStringLiteral("RSD");
    qint64 amountHundredths = 0;
    QString payee;          // name and address, lines split by line breaks
    QString payeeAccount;   // "BBB-NNN…-KK" or 18 digits
    QString payeeModel;     // of the payee's reference; empty when none applies
    QString payeeReference; // odobrenje
    QString purpose;
};

} // namespace payments

#pragma once
// The checks of one payment order: what would print wrongly on a form, and why its slip
// would get no NBS IPS QR code.

#include "payments/IpsQr.h"
#include "payments/Order.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace payments {

// The fields of an order a finding can be about.
enum class OrderField {
    Payer,
    PayerAccount,
    PayerModel,
    PayerReference,
    PaymentCode,
    Currency,
    Amount,
    Payee,
    PayeeAccount,
    PayeeModel,
    PayeeReference,
    Purpose,
};

// One reason, in Serbian, why a field would print wrongly, be refused by the bank, or
// leave the slip without its code.
struct Finding {
    OrderField field;
    QString reason;
};

// Every finding of the order, in the order of the fields on the form; empty when it
// prints right with its code. A payer's account or reference left as the form's default
// is not checked (a slip for paying in has none). Payment codes and banks are those of
// the catalogues in use (Catalogues.h).
std::vector<Finding> orderFindings(const Order& order);

// The reasons of orderFindings, each once.
QStringList orderProblems(const Order& order);

// Form boxes for names and the purpose: three lines of 35 characters.
inline constexpr int kBoxLines = 3;
inline constexpr int kBoxLineLength = 35;
// The order table's column for a name or the purpose: 50 characters, a line break
// taking two (CR LF).
inline constexpr int kBoxColumnLength = 50;
// A reference on the form, control number included.
inline constexpr int kReferenceLength = 23;

} // namespace payments

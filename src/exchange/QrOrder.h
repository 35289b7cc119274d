#pragma once
// What a bill's NBS IPS QR code (K:PR) gives a new order, or why it gives none. The tag rules
// are the validator's (payments::ipsErrors); this only maps a valid string onto the columns.

#include "orders/StoredOrder.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace exchange {

// One text the code gives the new order.
struct QrField {
    orders::Column column;
    QString name; // the field as the form names it, for messages
};

// The new order's values: the texts of `given` (lines joined by CR LF, as the columns keep
// them) and the amount; the columns not given keep what "Dodaj" gives them.
struct QrOrder {
    orders::StoredOrder order; // amountHundredths is 0 when the code leaves it to the payer
    std::vector<QrField> given;
};

// A code read as an order, or the Serbian reason it is refused.
struct QrReading {
    std::optional<QrOrder> order;
    QString refusal; // empty when `order` is set
};

// The code's bytes as UTF-8 (its C:1), checked by the validator's rules, and mapped:
// R to PR_TR "BBB-NNNNNNNNNNNNN-KK", N to PR_OPIS, I to VALUTA and IZNOS, P to PL_OPIS,
// SF to SIFPL as given, S to SV_OPIS with RL as its next line, RO to PR_PNB21 and PR_PNB22
// (model 00 means none).
QrReading readQrOrder(const QByteArray& bytes);

} // namespace exchange

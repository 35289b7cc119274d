#pragma once
// What a bill's NBS IPS QR code (K:PR) gives a new order, or why it gives none. The tag rules
// are the validator's (payments::ipsErrors); this only maps a valid string onto the columns.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// One text column of the new order.
struct OrderText {
    std::string column; // of VIRMAN
    QString field;      // the field as the form names it, for messages
    QString text;       // as the column keeps it (lines joined by CR LF)
};

// The new order's values; the columns not named keep what "Dodaj" gives them.
struct QrOrder {
    std::vector<OrderText> texts;
    qint64 amountHundredths = 0; // IZNOS; 0 when the code leaves the amount to the payer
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

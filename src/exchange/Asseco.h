#pragma once
// The Asseco iBank / OfficeBanking order file: a <pmtorderrq> with one <pmtorder> per order.

#include "exchange/BankOrder.h"

#include <QByteArray>
#include <vector>

namespace exchange {

struct AssecoOptions {
    // UTF-8 with an XML declaration, indented; or UTF-16 LE with a byte-order mark, no
    // declaration, on one line, as some banks' own files are.
    enum class Encoding { Utf8, Utf16Le } encoding = Encoding::Utf8;
    QString currencyLabel = QStringLiteral("DIN"); // or RSD, as the bank wants it
};

FieldLimits assecoLimits();

// The file for `orders`. Each order's <trnuid> is "TALUPEX-" and its ID, so an order sent
// twice is recognised by the bank.
QByteArray assecoFile(const std::vector<BankOrder>& orders, const AssecoOptions& options);

} // namespace exchange

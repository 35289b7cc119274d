/*
 * Builds a fixed-width payment file in memory. halcomFile adds up the amounts, then joins two
 * payer records, one record per order and a closing byte. Records start out blank and are filled
 * by character offset, so whatever is not written stays blank. halcomLimits gives the widths
 * values must keep to, since longer text is cut without an error.
 */
#include "exchange/Halcom.h"

#include "exchange/CodePage1250.h"

namespace exchange {
namespace {

// One record, built field by field at the offsets of the layout.
class Record {
public:
    explicit Record(int width) : m_text(width, QLatin1Char(' ')) {}

    // Text left-aligned in its field, blanks after it.
    void text(int offset, int width, const QString& value) {
        // The value is padded or cut to exactly `width`, so the record keeps its length and later
        // offsets hold.
        m_text.replace(offset, width, value.leftJustified(width, QLatin1Char(' '), true));
    }
    // A number right-aligned with zeros in front.
    void number(int offset, int width, std::int64_t value) {
        // 123456 in 13 places gives 0000000123456. A number with more digits than `width` is cut
        // by text(), which drops its last digits, so it must fit.
        text(offset, width, QString::number(value).rightJustified(width, QLatin1Char('0')));
    }
    QByteArray bytes() const { return toCodePage1250(m_text) + "\r\n"; }

private:
    QString m_text;
};

// `total` and `count` go only into the summary. The last character tells the two records apart.
QByteArray payerRecord(const Party& payer, std::int64_t total, std::int64_t count, bool summary) {
    Record r(180);
    r.text(0, 18, payer.account);
    r.text(18, 35, payer.name);
    r.text(53, 10, payer.place);
    if (summary) {
        r.number(63, 15, total);
        r.number(78, 5, count);
        r.text(179, 1, QStringLiteral("9"));
    } else {
        r.text(167, 12, QStringLiteral("MULTI E-BANK"));
        r.text(179, 1, QStringLiteral("0"));
    }
    return r.bytes();
}

QString ddMMyy(text::Date d) {
    // 5 March 2024 gives 050324.
    return QStringLiteral("%1%2%3")
        .arg(static_cast<unsigned>(d.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(d.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(d.year()) % 100, 2, 10, QLatin1Char('0'));
}

QByteArray orderRecord(const BankOrder& o) {
    // Offsets 123, 165, 169, 170 and 208 belong to no field and stay blank.
    Record r(217);
    r.text(0, 18, o.payee.account);
    r.text(18, 35, o.payee.name);
    r.text(53, 35, o.payee.address);
    r.text(88, 10, o.payee.place);
    r.text(98, 1, QStringLiteral("0"));
    r.text(99, 2, o.debitModel);
    r.text(101, 22, o.debitReference);
    r.text(124, 36, o.purpose);
    r.text(160, 5, QStringLiteral("00000"));
    r.text(166, 3, o.code);
    r.number(171, 13, o.amount);
    r.text(184, 2, o.creditModel);
    r.text(186, 22, o.creditReference);
    r.text(209, 6, ddMMyy(o.valueDate));
    r.text(215, 1, QStringLiteral("0")); // a transfer
    r.text(216, 1, QStringLiteral("1"));
    return r.bytes();
}

} // namespace

FieldLimits halcomLimits() {
    FieldLimits limits;
    limits.name = 35;
    limits.address = 35;
    limits.place = 10;
    limits.purpose = 36;
    limits.reference = 22;
    limits.amountDigits = 11; // 13 digits with the two decimals
    limits.writable = inCodePage1250;
    return limits;
}

QByteArray halcomFile(const std::vector<BankOrder>& orders) {
    // Summed first because the summary record stands before the orders.
    std::int64_t total = 0;
    for (const BankOrder& o : orders)
        total += o.amount;
    const auto count = static_cast<std::int64_t>(orders.size());
    QByteArray out = payerRecord(orders.front().payer, 0, count, false);
    out += payerRecord(orders.front().payer, total, count, true);
    for (const BankOrder& o : orders)
        out += orderRecord(o);
    out += '\x1A';
    return out;
}

} // namespace exchange

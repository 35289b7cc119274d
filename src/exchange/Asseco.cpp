/*
 * Builds one XML document from a list of orders and returns its bytes in the chosen encoding. The
 * text grows in a single XmlText, with account and isoDate supplying the repeated pieces.
 * assecoFile writes the orders as given and tests no limit itself, so they are expected to have
 * passed bankOrder under assecoLimits first.
 */
#include "exchange/Asseco.h"

#include "exchange/XmlText.h"

namespace exchange {
namespace {

// Expects the 18 digits that validAccount returns: the first three become the bank's own element,
// the whole number is written with dashes.
void account(XmlText& x, const QString& element, const QString& digits) {
    x.open(element);
    x.element(QStringLiteral("acctid"), dashedAccount(digits));
    x.element(QStringLiteral("bankid"), digits.left(3));
    x.close(element);
}

// Month and day are padded to two digits, so month 3 is written 03. The time is fixed at midnight
// because a Date carries none.
QString isoDate(text::Date d) {
    return QStringLiteral("%1-%2-%3T00:00:00")
        .arg(static_cast<int>(d.year()), 4, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(d.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(d.day()), 2, 10, QLatin1Char('0'));
}

} // namespace

// referenceCharacter stays null, so bankOrder puts no further rule on references, and
// addressInName stays false, so the address keeps a field of its own.
FieldLimits assecoLimits() {
    FieldLimits limits;
    limits.name = 35;
    limits.address = 35;
    limits.place = 35;
    limits.purpose = 105;
    limits.reference = 23;
    limits.amountDigits = 13;
    limits.writable = xmlCharacter;
    return limits;
}

QByteArray assecoFile(const std::vector<BankOrder>& orders, const AssecoOptions& options) {
    // This one flag decides the line layout, the declaration and the final bytes; the three must
    // agree, since the declaration names UTF-8.
    const bool utf8 = options.encoding == AssecoOptions::Encoding::Utf8;
    XmlText x(utf8 ? QStringLiteral("  ") : QString(), utf8 ? QStringLiteral("\r\n") : QString());
    if (utf8)
        x.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The count matches the elements below because the loop skips no order; an empty list gives
    // count 0.
    x.open(QStringLiteral("pmtorderrq"), QStringLiteral("count=\"%1\"").arg(orders.size()));
    for (const BankOrder& o : orders) {
        x.open(QStringLiteral("pmtorder"));
        x.open(QStringLiteral("companyinfo"));
        x.element(QStringLiteral("name"), o.payer.name);
        x.element(QStringLiteral("city"), o.payer.place);
        x.close(QStringLiteral("companyinfo"));
        account(x, QStringLiteral("accountinfo"), o.payer.account);
        x.open(QStringLiteral("payeecompanyinfo"));
        x.element(QStringLiteral("name"), o.payee.name);
        x.element(QStringLiteral("address"), o.payee.address);
        x.element(QStringLiteral("city"), o.payee.place);
        x.close(QStringLiteral("payeecompanyinfo"));
        account(x, QStringLiteral("payeeaccountinfo"), o.payee.account);
        x.element(QStringLiteral("trntype"), QStringLiteral("ibank.payment.pp3"));
        x.element(QStringLiteral("trnuid"), QStringLiteral("TALUPEX-%1").arg(o.id));
        x.element(QStringLiteral("dtdue"), isoDate(o.valueDate));
        x.element(QStringLiteral("trnamt"), dottedAmount(o.amount));
        x.element(QStringLiteral("trnplace"), QStringLiteral("online"));
        x.element(QStringLiteral("purpose"), o.purpose);
        x.element(QStringLiteral("purposecode"), o.code);
        x.element(QStringLiteral("curdef"), options.currencyLabel);
        // Debit is the payer's side and credit the payee's, as bankOrder fills them.
        x.element(QStringLiteral("refmodel"), o.debitModel);
        x.element(QStringLiteral("refnumber"), o.debitReference);
        x.element(QStringLiteral("payeerefmodel"), o.creditModel);
        x.element(QStringLiteral("payeerefnumber"), o.creditReference);
        x.element(QStringLiteral("urgency"), QStringLiteral("ACH"));
        x.close(QStringLiteral("pmtorder"));
    }
    x.close(QStringLiteral("pmtorderrq"));
    return utf8 ? x.text().toUtf8() : utf16LeWithBom(x.text());
}

} // namespace exchange

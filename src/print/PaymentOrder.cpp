#include "print/PaymentOrder.h"

#include "db/Query.h"

namespace print {
namespace {

QString text(const db::Value& v) {
    return QString::fromStdString(db::valueToText(v));
}

qint64 hundredths(const db::Value& v) {
    if (const auto* d = std::get_if<db::Decimal>(&v)) {
        qint64 units = d->units;
        for (int s = d->scale; s < 2; ++s)
            units *= 10;
        for (int s = d->scale; s > 2; --s)
            units /= 10;
        return units;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i * 100;
    if (const auto* f = std::get_if<double>(&v))
        return static_cast<qint64>(std::llround(*f * 100));
    return 0;
}

} // namespace

payments::Order paymentOrder(const db::Query& list, std::optional<std::size_t> row) {
    auto value = [&](const char* column) {
        const std::size_t index = list.fieldIndex(column);
        return row ? list.valueAt(*row, index) : list.value(index);
    };
    payments::Order o;
    o.payer = text(value("PL_OPIS"));
    o.payerAccount = text(value("PL_TR"));
    o.payerModel = text(value("PL_PNB11"));
    o.payerReference = text(value("PL_PNB12"));
    o.paymentCode = text(value("SIFPL"));
    o.currency = text(value("VALUTA"));
    o.amountHundredths = hundredths(value("IZNOS"));
    o.payee = text(value("PR_OPIS"));
    o.payeeAccount = text(value("PR_TR"));
    o.payeeModel = text(value("PR_PNB21"));
    o.payeeReference = text(value("PR_PNB22"));
    o.purpose = text(value("SV_OPIS"));
    return o;
}

QString ipsQrText(const payments::Order& order) {
    const payments::IpsResult r = payments::buildIpsQr(payments::ipsOrder(order));
    return r.ok() ? r.text : QString();
}

} // namespace print

#include "print/PaymentOrder.h"

#include "db/Query.h"

namespace print {
namespace {

QString text(const db::Value& v) {
    return QString::fromStdString(db::valueToText(v));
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
    o.amountHundredths = db::hundredths(value("IZNOS"));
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

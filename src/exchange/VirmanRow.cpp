#include "exchange/VirmanRow.h"

#include "db/Query.h"

#include <array>
#include <variant>

namespace exchange {
namespace {

QString text(const db::Value& v) {
    return QString::fromStdString(db::valueToText(v));
}

} // namespace

std::vector<VirmanRow> virmanRows(db::Query& list) {
    enum Column : std::uint8_t {
        Id,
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
        PlaceAndDate,
        ValueDate,
        Count
    };
    static constexpr std::array<const char*, Count> names = {
        "ID",      "PL_OPIS", "PL_TR",    "PL_PNB11", "PL_PNB12", "SIFPL",    "VALUTA", "IZNOS",
        "PR_OPIS", "PR_TR",   "PR_PNB21", "PR_PNB22", "SV_OPIS",  "MESTODAT", "DATUM"};
    std::array<std::size_t, Count> at{};
    for (std::size_t c = 0; c < Count; ++c)
        at[c] = list.fieldIndex(names[c]);
    std::vector<VirmanRow> rows;
    for (std::size_t r = 0; r < list.fetchedCount() || list.fetchMore(512) > 0; ++r) {
        auto value = [&](Column c) { return list.valueAt(r, at[c]); };
        VirmanRow o;
        const db::Value id = value(Id);
        o.id = std::holds_alternative<std::int64_t>(id) ? std::get<std::int64_t>(id) : 0;
        o.payer = text(value(Payer));
        o.payerAccount = text(value(PayerAccount));
        o.payerModel = text(value(PayerModel));
        o.payerReference = text(value(PayerReference));
        o.paymentCode = text(value(PaymentCode));
        o.currency = text(value(Currency));
        o.amount = db::hundredths(value(Amount));
        o.payee = text(value(Payee));
        o.payeeAccount = text(value(PayeeAccount));
        o.payeeModel = text(value(PayeeModel));
        o.payeeReference = text(value(PayeeReference));
        o.purpose = text(value(Purpose));
        o.placeAndDate = text(value(PlaceAndDate));
        const db::Value date = value(ValueDate);
        if (const auto* d = std::get_if<db::Date>(&date))
            o.valueDate = *d;
        rows.push_back(std::move(o));
    }
    return rows;
}

} // namespace exchange

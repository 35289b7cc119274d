#pragma once
// An order of the list as the payment rules see it, and the slip's NBS IPS QR string.

#include "orders/OrderColumns.h"
#include "payments/OrderCheck.h"

#include <QString>
#include <cstddef>
#include <optional>

namespace db {
class Query;
}

namespace print {

// The column through which templates get the slip's code: empty when the order cannot
// make a valid one (talupex-admin check says why).
inline constexpr char kIpsQrColumn[] = "IPS_QR";
// The caption the code must have beside it, "NBS IPS QR", or empty when there is no code.
inline constexpr char kIpsQrCaptionColumn[] = "IPS_QR_NATPIS";
inline constexpr char kIpsQrCaption[] = "NBS IPS QR";

// The order at `row` of the list's fetched rows, or at its current row when unset.
payments::Order paymentOrder(const db::Query& list, const orders::OrderColumns& columns,
                             std::optional<std::size_t> row = {});
// The same for one order, its columns looked up on the spot.
payments::Order paymentOrder(const db::Query& list, std::optional<std::size_t> row = {});

// The slip's code for the order, or an empty string.
QString ipsQrText(const payments::Order& order);

} // namespace print

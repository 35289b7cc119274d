#pragma once
// The slip's NBS IPS QR string, as templates get it from the order list.

#include "payments/Order.h"

#include <QString>

namespace print {

// The column through which templates get the slip's code: empty when the order cannot
// make a valid one (talupex-admin check says why).
inline constexpr char kIpsQrColumn[] = "IPS_QR";
// The caption the code must have beside it, "NBS IPS QR", or empty when there is no code.
inline constexpr char kIpsQrCaptionColumn[] = "IPS_QR_NATPIS";
inline constexpr char kIpsQrCaption[] = "NBS IPS QR";

// The slip's code for the order, or an empty string.
QString ipsQrText(const payments::Order& order);

} // namespace print

#pragma once
// The Halcom "Multi E-bank" virman file: Windows-1250, CR LF, an address record and a
// summary record of 180 characters, one record of 217 characters per order, then 0x1A.

#include "exchange/BankOrder.h"

#include <QByteArray>
#include <vector>

namespace exchange {

FieldLimits halcomLimits();

// The file for `orders`, all of one payer account; the address and summary records take
// the payer's name and place from the first order. `orders` must not be empty.
QByteArray halcomFile(const std::vector<BankOrder>& orders);

// Orders one file may hold: the summary record counts them in five digits.
inline constexpr std::size_t kHalcomMaxOrders = 99999;

} // namespace exchange

#pragma once
// The Raiffeisen OnLine (ROL) order file: UTF-16 LE with a byte-order mark, CR LF, tab
// indentation, no XML declaration; one <Nalog> per order in a <PaketZaSlanje>.

#include "exchange/BankOrder.h"

#include <QByteArray>
#include <vector>

namespace exchange {

FieldLimits rolLimits();

QByteArray rolFile(const std::vector<BankOrder>& orders);

} // namespace exchange

#pragma once
// Two orders of one payer for the format tests: a firm with its address on a second line
// paying a utility, and the same payer paying a person written in Cyrillic.

#include "orders/StoredOrder.h"

#include <chrono>
#include <vector>

namespace exchange::test {

inline std::vector<orders::StoredOrder> twoOrders() {
    using namespace std::chrono;
    orders::StoredOrder a;
    a.id = 7;
    a.payer = QStringLiteral("Žitopromet d.o.o.\r\nCara Dušana 101");
    a.payerAccount = QStringLiteral("160-5100000000123-09");
    a.payerModel = QStringLiteral(" ");
    a.payerReference = QStringLiteral(" ");
    a.paymentCode = QStringLiteral("221");
    a.currency = QStringLiteral("RSD");
    a.amountHundredths = 1234550; // 12,345.50
    a.payee = QStringLiteral("JKP Vodovod\r\nKneza Miloša 7\r\nKragujevac");
    a.payeeAccount = QStringLiteral("840-0000000123456-09");
    a.payeeModel = QStringLiteral("97");
    a.payeeReference = QStringLiteral("3512345678901");
    a.purpose = QStringLiteral("Voda za novembar\r\n2026");
    a.place = QStringLiteral("Šabac, 17.12.2026");
    a.valueDate = year{2026} / 12 / 18;
    orders::StoredOrder b = a;
    b.id = 12;
    b.payee = QStringLiteral("Љубица Јовић\nЧачак");
    b.payeeAccount = QStringLiteral("205000000000000185");
    b.payeeModel = QStringLiteral(" ");
    b.payeeReference = QStringLiteral("F-12/2026");
    b.payerModel = QStringLiteral("97");
    b.payerReference = QStringLiteral("11222");
    b.purpose = QStringLiteral("Zakup & održavanje <dec>");
    b.paymentCode = QStringLiteral("289");
    b.amountHundredths = 5;
    return {a, b};
}

} // namespace exchange::test

#include "payments/OrderCheck.h"

#include "Printers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace payments;

namespace {

Order good() {
    Order o;
    o.payer = QStringLiteral("Milica Petrović\r\nKneza Miloša 7");
    o.payerAccount = QStringLiteral("000-0000000000000-00");
    o.payerModel = QStringLiteral(" ");
    o.payerReference = QStringLiteral(" ");
    o.paymentCode = QStringLiteral("189");
    o.amountHundredths = 359613;
    o.payee = QStringLiteral("JP EPS BEOGRAD\r\nBALKANSKA 13");
    o.payeeAccount = QStringLiteral("845-404849-87");
    o.payeeModel = QStringLiteral("97");
    o.payeeReference = QStringLiteral("16 3220000111111111000");
    o.purpose = QStringLiteral("Račun za električnu energiju");
    return o;
}

} // namespace

TEST(OrderCheck, NamesEveryReasonOnce) {
    struct Case {
        const char* what;
        void (*change)(Order&);
        QStringList reasons;
    };
    const Case cases[] = {
        {"nothing wrong", [](Order&) {}, {}},
        {"a payer's account on a transfer",
         [](Order& o) { o.payerAccount = QStringLiteral("160-602-16"); },
         {}},
        {"payer's account control",
         [](Order& o) { o.payerAccount = QStringLiteral("160-602-17"); },
         {QStringLiteral("račun platioca ima pogrešan kontrolni broj")}},
        {"payer's account malformed",
         [](Order& o) { o.payerAccount = QStringLiteral("160-60217"); },
         {QStringLiteral("račun platioca nije u obliku BBB-NNNNNNNNNNNNN-KK")}},
        {"payer's model-97 reference",
         [](Order& o) {
             o.payerModel = QStringLiteral("97");
             o.payerReference = QStringLiteral("15-123412");
         },
         {QStringLiteral("poziv na broj platioca ima pogrešan kontrolni broj (model 97)")}},
        {"payee's model-97 reference, once",
         [](Order& o) { o.payeeReference = QStringLiteral("17-3220000111111111000"); },
         {QStringLiteral("poziv na broj primaoca ima pogrešan kontrolni broj (model 97)")}},
        {"payee's account control",
         [](Order& o) { o.payeeAccount = QStringLiteral("845-404849-88"); },
         {QStringLiteral("račun primaoca ima pogrešan kontrolni broj")}},
        {"payment code",
         [](Order& o) { o.paymentCode = QStringLiteral("389"); },
         {QStringLiteral("šifra plaćanja mora početi sa 1 ili 2")}},
        {"amount",
         [](Order& o) { o.amountHundredths = -1; },
         {QStringLiteral("iznos je van opsega koda (0,00 do 999999999999,99)")}},
        {"purpose too long for the code",
         [](Order& o) { o.purpose = QStringLiteral("Račun za električnu energiju za mart 2016"); },
         {QStringLiteral("svrha plaćanja ima više od 35 znakova")}},
        {"payee too long for its box",
         [](Order& o) { o.payee = QStringLiteral("A\nB\nC\nD"); },
         {QStringLiteral("primalac ne staje u polje obrasca (3 reda po 35 znakova)"),
          QStringLiteral("primalac ima više od 3 reda")}},
        {"reference too long for its box",
         [](Order& o) {
             o.payeeModel = QStringLiteral(" ");
             o.payeeReference = QStringLiteral("123456789012345678901234");
         },
         {QStringLiteral("poziv na broj primaoca ima više od 23 znaka"),
          QStringLiteral("poziv na broj primaoca ima više od 25 znakova")}},
        {"Cyrillic payer",
         [](Order& o) { o.payer = QStringLiteral("Милица"); },
         {QStringLiteral("platilac sadrži znak „М” koji kod ne dozvoljava")}},
        {"a payer holding U+0000, named so",
         [](Order& o) { o.payer = QStringLiteral("nul") + QChar(0) + QStringLiteral("x"); },
         {QStringLiteral("platilac sadrži znak „U+0000” koji kod ne dozvoljava")}},
        {"a control character, named not sent to the terminal",
         [](Order& o) { o.purpose = QStringLiteral("plata\x1b[2J"); },
         {QStringLiteral("svrha plaćanja sadrži znak „U+001B” koji kod ne dozvoljava")}},
        {"the column's least amount",
         [](Order& o) { o.amountHundredths = std::numeric_limits<qint64>::min(); },
         {QStringLiteral("iznos je van opsega koda (0,00 do 999999999999,99)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Order o = good();
        c.change(o);
        EXPECT_EQ(orderProblems(o), c.reasons);
    }
}

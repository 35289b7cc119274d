// What the mapping refuses, once per rule: by order ID, column and reason, never repaired.
#include "Orders.h"
#include "exchange/Asseco.h"
#include "exchange/Halcom.h"
#include "exchange/Rol.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// One broken rule: an edit to a good order, the format whose limits apply, and the full text of
// the refusal it must bring.
struct Case {
    const char* what;
    std::function<void(orders::StoredOrder&)> change;
    // A plain function pointer, so the table can name halcomLimits, assecoLimits or rolLimits, and
    // the limits are fetched when the case runs.
    FieldLimits (*limits)();
    const char* refusal; // the one expected
};

// Maps one row and returns the texts of its refusals in the sequence in which bankOrder added
// them.
QStringList refusalsOf(const orders::StoredOrder& row, const FieldLimits& limits) {
    std::vector<Refusal> refusals;
    const std::optional<BankOrder> order = bankOrder(row, limits, refusals);
    // Checked on every call: an order comes back exactly when nothing was refused, so a caller
    // never gets both an order and a refusal, nor neither.
    EXPECT_EQ(order.has_value(), refusals.empty());
    QStringList texts;
    for (const Refusal& r : refusals)
        texts << r.text();
    return texts;
}

} // namespace

TEST(Refusals, EachRuleNamesOrderColumnAndReason) {
    // Lengths sit just past the limit, 36 characters against 35 or 23 against 22, so a bound that
    // is off by one shows up. Text is measured as it will be written: 18 letters Љ become 36 Latin
    // ones. A field holding a single blank counts as empty, both for the payer's account and for
    // the reference. The last amount is 100,000,000,000.00, which has 12 digits before the
    // decimals where 11 fit.
    const Case cases[] = {
        {"payee name longer than its field",
         [](orders::StoredOrder& o) { o.payee = QString(36, QLatin1Char('N')); }, halcomLimits,
         "nalog 7, PR_OPIS: naziv primaoca ima 36 znakova, a polje 35"},
        {"address longer than its field",
         [](orders::StoredOrder& o) {
             // The long text is the middle one of three lines, so it is taken as the address; the
             // name before it and the place after it raise nothing.
             o.payee = QStringLiteral("JKP\n%1\nNiš").arg(QString(36, u'a'));
         },
         halcomLimits, "nalog 7, PR_OPIS: adresa primaoca ima 36 znakova, a polje 35"},
        {"payer name counted after transliteration (Љ is two letters)",
         [](orders::StoredOrder& o) { o.payer = QString(18, QChar(0x0409)); }, halcomLimits,
         "nalog 7, PL_OPIS: naziv platioca ima 36 znakova, a polje 35"},
        {"purpose longer than its field, its lines joined",
         [](orders::StoredOrder& o) {
             // The CR LF between the lines counts as one character once they are joined: 18 + 1 +
             // 18 = 37, one more than the field's 36.
             o.purpose = QStringLiteral("%1\r\n%2").arg(QString(18, u'a'), QString(18, u'b'));
         },
         halcomLimits, "nalog 7, SV_OPIS: svrha plaćanja ima 37 znakova, a polje 36"},
        {"reference longer than its field",
         [](orders::StoredOrder& o) { o.payeeReference = QString(23, QLatin1Char('1')); },
         halcomLimits, "nalog 7, PR_PNB22: poziv na broj ima 23 znakova, a polje 22"},
        {"ROL reference with a blank",
         [](orders::StoredOrder& o) { o.payeeReference = QStringLiteral("35 123"); }, rolLimits,
         "nalog 7, PR_PNB22: poziv na broj sme imati samo slova A-Z i a-z, cifre, - i /"},
        {"account with a wrong control number",
         [](orders::StoredOrder& o) { o.payerAccount = QStringLiteral("160-5100000000123-10"); },
         assecoLimits,
         "nalog 7, PL_TR: račun \"160-5100000000123-10\" nije 18 cifara sa ispravnim kontrolnim "
         "brojem"},
        {"account that is not 18 digits",
         [](orders::StoredOrder& o) { o.payeeAccount = QStringLiteral("000-0000000000000-00 x"); },
         rolLimits,
         "nalog 7, PR_TR: račun \"000-0000000000000-00 x\" nije 18 cifara sa ispravnim "
         "kontrolnim brojem"},
        {"currency other than RSD",
         [](orders::StoredOrder& o) { o.currency = QStringLiteral("EUR"); }, assecoLimits,
         "nalog 7, VALUTA: valuta EUR: domaći nalog je samo u dinarima (RSD)"},
        {"model without a reference",
         [](orders::StoredOrder& o) { o.payeeReference = QStringLiteral(" "); }, halcomLimits,
         "nalog 7, PR_PNB22: model 97 bez poziva na broj"},
        {"a letter Windows-1250 has not (Russian Ы stays Cyrillic)",
         [](orders::StoredOrder& o) { o.payee = QStringLiteral("Иван Ы"); }, halcomLimits,
         "nalog 7, PR_OPIS: naziv primaoca sadrži znak \"Ы\" koji datoteka ne može da zapiše"},
        {"a control character", [](orders::StoredOrder& o) { o.purpose = QStringLiteral("a\tb"); },
         rolLimits, "nalog 7, SV_OPIS: svrha plaćanja sadrži kontrolni znak U+0009"},
        {"U+FFFF, which no XML holds",
         [](orders::StoredOrder& o) { o.payer = QStringLiteral("non\uFFFFchar"); }, assecoLimits,
         "nalog 7, PL_OPIS: naziv platioca sadrži znak U+FFFF koji datoteka ne može da zapiše"},
        {"U+FFFE, which no XML holds",
         [](orders::StoredOrder& o) { o.payee = QStringLiteral("x\uFFFEy"); }, rolLimits,
         "nalog 7, PR_OPIS: naziv i adresa primaoca sadrži znak U+FFFE koji datoteka ne može "
         "da zapiše"},
        {"no payer account", [](orders::StoredOrder& o) { o.payerAccount = QStringLiteral(" "); },
         halcomLimits, "nalog 7, PL_TR: račun nije upisan"},
        {"more payee lines than name, address and place",
         [](orders::StoredOrder& o) { o.payee = QStringLiteral("a\nb\nc\nd"); }, assecoLimits,
         "nalog 7, PR_OPIS: primalac ima 4 reda, a najviše su tri (naziv, adresa, mesto)"},
        {"payment code left as the form's default",
         [](orders::StoredOrder& o) { o.paymentCode = QStringLiteral("2__"); }, halcomLimits,
         "nalog 7, SIFPL: šifra plaćanja \"2__\" nije tri cifre"},
        {"no amount", [](orders::StoredOrder& o) { o.amountHundredths = 0; }, rolLimits,
         "nalog 7, IZNOS: iznos mora biti veći od nule"},
        {"amount past the Halcom field",
         [](orders::StoredOrder& o) { o.amountHundredths = 100'000'000'000'00; }, halcomLimits,
         "nalog 7, IZNOS: iznos ima više od 11 cifara pre decimala"},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so no edit carries over into the next. This row is order 7,
        // the number the refusals begin with.
        orders::StoredOrder row = test::twoOrders()[0];
        c.change(row);
        // The whole list is compared, so the edit must cause its own refusal and no second one. An
        // unedited row that was itself refused would fail here too.
        EXPECT_EQ(refusalsOf(row, c.limits()), QStringList{QString::fromUtf8(c.refusal)}) << c.what;
    }
}

// Mapping does not stop at the first fault: three independent ones are set on order 12 and all
// three must come back from a single call.
TEST(Refusals, EveryReasonOfAnOrderIsListed) {
    orders::StoredOrder row = test::twoOrders()[1];
    row.currency = QStringLiteral("EUR");
    row.payerModel = QStringLiteral("977");
    // Only a blank and a line break, which counts as no name at all.
    row.payer = QStringLiteral(" \n");
    // The sequence is part of the expectation: payer, payer's model, then currency, although the
    // currency was spoiled first above.
    EXPECT_EQ(refusalsOf(row, halcomLimits()),
              (QStringList{QStringLiteral("nalog 12, PL_OPIS: nema naziva platioca"),
                           QStringLiteral("nalog 12, PL_PNB11: model ima 3 znakova, a polje 2"),
                           QStringLiteral("nalog 12, VALUTA: valuta EUR: domaći nalog je samo "
                                          "u dinarima (RSD)")}));
}

// The place is the exception to the length rule: a name or an address that is too long is refused,
// while a place is shortened and the order still goes through.
TEST(Refusals, APlaceIsCutToItsFieldAndCyrillicBecomesLatin) {
    orders::StoredOrder row = test::twoOrders()[0];
    row.payee = QStringLiteral("ЈКП Водовод\nЖелезничка 1\nСремска Митровица");
    // Only the part before the comma is the place. The blanks around it and the date after it must
    // not reach the payer's place.
    row.place = QStringLiteral("  Бачка Паланка , 17.12.2026");
    std::vector<Refusal> refusals;
    const std::optional<BankOrder> o = bankOrder(row, halcomLimits(), refusals);
    // Stops here if the order was refused, because the checks below dereference it. The message
    // tests for an empty list before it reads the first refusal.
    ASSERT_TRUE(o) << (refusals.empty() ? "" : refusals[0].text().toStdString());
    EXPECT_EQ(o->payee.name, QStringLiteral("JKP Vodovod"));
    EXPECT_EQ(o->payee.address, QStringLiteral("Železnička 1"));
    // Cut after ten characters, the blank included: "Sremska Mitrovica" keeps "Sremska Mi", and
    // below "Bačka Palanka" keeps "Bačka Pala".
    EXPECT_EQ(o->payee.place, QStringLiteral("Sremska Mi"));
    // The payer's place comes from the row's place column, whereas the payee's was the third line
    // of its own text.
    EXPECT_EQ(o->payer.place, QStringLiteral("Bačka Pala"));
    EXPECT_EQ(o->payer.name, QStringLiteral("Žitopromet d.o.o."));
}

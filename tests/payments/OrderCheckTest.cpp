/*
 * Checks the rules for a whole payment order, from account and reference controls to limits of the
 * form, the database column and the QR code. Each case starts from an order with nothing wrong,
 * changes a field or a few, and compares the complete list of reasons from orderProblems. The last
 * test uses orderFindings, which ties each reason to the field it concerns. The expected bank and
 * payment-code results depend on the catalogues in use when the tests run.
 */
#include "payments/OrderCheck.h"

#include "Printers.h"

#include <gtest/gtest.h>
#include <limits>

using namespace payments;

namespace {

// Has to give no findings at all, as the first case of the table confirms; any fault here would
// add its reason to every other case. The account of zeros and the single spaces are how unfilled
// payer fields look, and they count as blank, not as wrong.
Order good() {
    Order o;
    o.payer = QStringLiteral("Milica Petrović\r\nKneza Miloša 7");
    o.payerAccount = QStringLiteral("000-0000000000000-00");
    o.payerModel = QStringLiteral(" ");
    o.payerReference = QStringLiteral(" ");
    // Code 189 is for citizens only, so the payer has to read as a private person. The cases that
    // put "d.o.o." or "ПР" into the payer break that rule, while "Prodanović", "Prvomajska" and
    // "pr. 3" must not be mistaken for an entrepreneur's mark. The payee is not held to it.
    o.paymentCode = QStringLiteral("189");
    o.amountHundredths = 359613;
    o.payee = QStringLiteral("JP EPS BEOGRAD\r\nBALKANSKA 13");
    o.payeeAccount = QStringLiteral("160-602-16");
    o.payeeModel = QStringLiteral("97");
    // The space after the control number is accepted: 16 is the control of 3220000111111111000
    // whether a space or a dash follows it.
    o.payeeReference = QStringLiteral("16 3220000111111111000");
    o.purpose = QStringLiteral("Račun za električnu energiju");
    return o;
}

} // namespace

TEST(OrderCheck, NamesEveryReasonOnce) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(Order&);
        // The full list in the order it is reported; an empty one means the order must pass. Some
        // of the empty ones stand right at a limit, such as 50 characters in the payee or
        // 99'999'999'999'999 hundredths.
        QStringList reasons;
    };
    // One field can break a rule of the form and a rule of the code, and then both reasons are
    // expected, the form's first. Code 389 is a valid form code that the QR code does not take, so
    // it gives one reason; 421 fits neither and gives two. The smallest qint64 is here because it
    // has no positive counterpart: negating it would overflow, so it must be refused without that.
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
             // The suggested text puts the right control in place of the typed one and keeps the
             // dash: 15-123412 becomes 14-123412. The writing key, model97WithControl, puts a
             // number in front instead.
             o.payerModel = QStringLiteral("97");
             o.payerReference = QStringLiteral("15-123412");
         },
         {QStringLiteral("poziv na broj platioca ima pogrešan kontrolni broj (model 97); "
                         "ispravno je 14-123412")}},
        {"payee's model-97 reference, once",
         [](Order& o) { o.payeeReference = QStringLiteral("17-3220000111111111000"); },
         {QStringLiteral("poziv na broj primaoca ima pogrešan kontrolni broj (model 97); "
                         "ispravno je 16-3220000111111111000")}},
        {"three lines that fit the form but not the column",
         [](Order& o) {
             // Three lines of 17, 22 and 8 characters, plus two line breaks of two each, make 51.
             // Each line is well within the 35 that the form allows, so only the column's limit of
             // 50 is broken.
             o.payee = QStringLiteral("Žitopromet d.o.o.\r\nBulevar oslobođenja 15\r\nNovi Sad");
         },
         {QStringLiteral("primalac: tekst je duži nego što baza prima (znakova: 51, najviše 50; "
                         "prelom reda se broji kao dva)")}},
        {"a bare line feed counts as the CR LF it is stored as",
         [](Order& o) {
             // This text has only 49 characters as typed, but must be counted as 51, because each
             // line feed is stored as two characters.
             o.payee = QStringLiteral("Žitopromet d.o.o.\nBulevar oslobođenja 15\nNovi Sad");
         },
         {QStringLiteral("primalac: tekst je duži nego što baza prima (znakova: 51, najviše 50; "
                         "prelom reda se broji kao dva)")}},
        {"fifty characters fit the column",
         [](Order& o) {
             // One letter less than the case above it, which gives exactly 50 and must pass.
             o.payee = QStringLiteral("Žitopromet d.o.o.\r\nBulevar oslobođenja 15\r\nNovi Sa");
         },
         {}},
        {"payee's account control",
         [](Order& o) { o.payeeAccount = QStringLiteral("160-602-17"); },
         {QStringLiteral("račun primaoca ima pogrešan kontrolni broj")}},
        {"payment code",
         [](Order& o) { o.paymentCode = QStringLiteral("389"); },
         {QStringLiteral("šifra plaćanja mora početi sa 1 ili 2")}},
        {"amount below zero",
         [](Order& o) { o.amountHundredths = -1; },
         {QStringLiteral("iznos mora biti veći od nule")}},
        {"no amount",
         [](Order& o) { o.amountHundredths = 0; },
         {QStringLiteral("iznos mora biti veći od nule")}},
        {"more digits than the forms take",
         [](Order& o) { o.amountHundredths = 100'000'000'000'000; },
         {QStringLiteral("iznos ima više cifara nego što obrazac prima")}},
        {"the most the forms take", [](Order& o) { o.amountHundredths = 99'999'999'999'999; }, {}},
        {"purpose too long for the code",
         [](Order& o) { o.purpose = QStringLiteral("Račun za električnu energiju za mart 2016"); },
         {QStringLiteral("svrha plaćanja ima više od 35 znakova")}},
        {"payee too long for its box",
         [](Order& o) { o.payee = QStringLiteral("A\nB\nC\nD"); },
         {QStringLiteral("primalac ne staje u polje obrasca (3 reda po 35 znakova)"),
          QStringLiteral("primalac ima više od 3 reda")}},
        {"reference too long for its box",
         [](Order& o) {
             // 24 digits are too many twice over: the form takes 23, and the code takes 25 with
             // the model, which is written as 00 when blank and brings the total to 26.
             o.payeeModel = QStringLiteral(" ");
             o.payeeReference = QStringLiteral("123456789012345678901234");
         },
         {QStringLiteral("poziv na broj primaoca ima više od 23 znaka"),
          QStringLiteral("poziv na broj primaoca ima više od 25 znakova")}},
        {"a Cyrillic payer goes into the code in Latin",
         [](Order& o) { o.payer = QStringLiteral("Милица Љубић"); },
         {}},
        {"a letter with no Latin form",
         [](Order& o) { o.payer = QStringLiteral("Щукин"); },
         {QStringLiteral("platilac sadrži slovo „Щ” koje nema latinički oblik")}},
        {"a payer holding U+0000, named so",
         [](Order& o) { o.payer = QStringLiteral("nul") + QChar(0) + QStringLiteral("x"); },
         {QStringLiteral("platilac sadrži znak „U+0000” koji kod ne dozvoljava")}},
        {"a control character, named not sent to the terminal",
         [](Order& o) { o.purpose = QStringLiteral("plata\x1b[2J"); },
         {QStringLiteral("svrha plaćanja sadrži znak „U+001B” koji kod ne dozvoljava")}},
        {"the column's least amount",
         [](Order& o) { o.amountHundredths = std::numeric_limits<qint64>::min(); },
         {QStringLiteral("iznos mora biti veći od nule")}},
        {"a bank not on the list",
         [](Order& o) { o.payerAccount = QStringLiteral("999-1-51"); },
         {QStringLiteral("račun platioca: banka 999 nije na spisku banaka")}},
        {"model 11, right",
         [](Order& o) {
             o.payeeModel = QStringLiteral("11");
             o.payeeReference = QStringLiteral("804071936013-26093-1");
         },
         {}},
        {"model 11, a wrong control digit",
         [](Order& o) {
             // Only the last digit of the first part differs from the right one above, 7 for 3.
             // For model 11 the reason offers no corrected number, unlike model 97.
             o.payeeModel = QStringLiteral("11");
             o.payeeReference = QStringLiteral("804071936017-26093-1");
         },
         {QStringLiteral("poziv na broj primaoca ima pogrešan kontrolni broj (model 11)")}},
        {"a model of one digit",
         [](Order& o) { o.payerModel = QStringLiteral("9"); },
         {QStringLiteral("model (poziv na broj platioca) mora imati dve cifre")}},
        {"a code of two digits",
         [](Order& o) { o.paymentCode = QStringLiteral("22"); },
         {QStringLiteral("šifra plaćanja mora imati tri cifre")}},
        {"a basis not on the list",
         [](Order& o) { o.paymentCode = QStringLiteral("243"); },
         {QStringLiteral("šifra plaćanja nema osnov sa liste NBS (43)")}},
        {"a first digit of no form",
         [](Order& o) { o.paymentCode = QStringLiteral("421"); },
         {QStringLiteral("šifra plaćanja mora početi sa 1, 2 ili 3"),
          QStringLiteral("šifra plaćanja mora početi sa 1 ili 2")}},
        {"189 for a company",
         [](Order& o) { o.payer = QStringLiteral("Žitopromet d.o.o.\nNovi Sad"); },
         {QStringLiteral("šifra plaćanja 189 je samo za građane, a platilac je pravno lice ili "
                         "preduzetnik")}},
        {"189 for an entrepreneur in Cyrillic",
         [](Order& o) { o.payer = QStringLiteral("Марко Марковић ПР Фризер"); },
         {QStringLiteral("šifra plaćanja 189 je samo za građane, a platilac je pravno lice ili "
                         "preduzetnik")}},
        {"189 for a citizen on Prvomajska street",
         [](Order& o) { o.payer = QStringLiteral("Ana Prodanović, Prvomajska 2, pr. 3"); },
         {}},
        {"a salary without the tax administration's number",
         [](Order& o) {
             // The payee's model is blanked as well, because the order starts with a valid
             // model-97 reference that would satisfy code 240.
             o.paymentCode = QStringLiteral("240");
             o.payeeModel = QStringLiteral(" ");
             o.payeeReference = QStringLiteral("1234");
         },
         {QStringLiteral("šifra plaćanja 240 traži poziv na broj primaoca po modelu 97 (broj "
                         "odobrenja za plaćanje)")}},
        {"a tax in cash names the payer's reference",
         [](Order& o) { o.paymentCode = QStringLiteral("153"); },
         {QStringLiteral("šifra plaćanja 153 traži poziv na broj platioca po modelu 97 (broj "
                         "odobrenja za plaćanje)")}},
        {"public revenue without model 97",
         [](Order& o) {
             // Two separate rules ask for model 97 here, one because of code 253 and one because
             // of the 840 account, so both reasons are expected. The account itself has a valid
             // control and adds nothing.
             o.paymentCode = QStringLiteral("253");
             o.payeeAccount = QStringLiteral("840-711111843-52");
             o.payeeModel = QStringLiteral("00");
             o.payeeReference = QStringLiteral("1234");
         },
         {QStringLiteral("šifra plaćanja 253 traži poziv na broj primaoca po modelu 97 (broj "
                         "odobrenja za plaćanje)"),
          QStringLiteral("uplata javnih prihoda (račun 840-…) traži poziv na broj primaoca po "
                         "modelu 97")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Order o = good();
        c.change(o);
        // Compares whole lists, so an extra, missing, repeated or reordered reason fails the case.
        EXPECT_EQ(orderProblems(o), c.reasons);
    }
}

TEST(OrderCheck, FindingsNameTheirFields) {
    Order o = good();
    o.payeeAccount = QStringLiteral("160-602-17");
    o.payeeReference = QStringLiteral("17-3220000111111111000");
    // Starts with a permitted digit but holds a letter, and must still give just one finding for
    // the field.
    o.paymentCode = QStringLiteral("2x1");
    std::vector<std::pair<OrderField, QString>> got;
    // Keeps only the first word of each reason, enough to tell the rules apart without repeating
    // the full wording. Should a reason have no space, indexOf gives -1 and left() returns the
    // whole text.
    for (const Finding& f : orderFindings(o))
        got.emplace_back(f.field, f.reason.left(f.reason.indexOf(u' ')));
    // The findings come in this order whatever order the fields were set in: the payment code is
    // first here although it was changed last.
    const std::vector<std::pair<OrderField, QString>> expected{
        {OrderField::PaymentCode, QStringLiteral("šifra")},
        {OrderField::PayeeAccount, QStringLiteral("račun")},
        {OrderField::PayeeReference, QStringLiteral("poziv")},
    };
    EXPECT_EQ(got, expected);
}

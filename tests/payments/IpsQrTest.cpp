/*
 * Checks the NBS IPS QR text in both directions: ipsErrors judges a finished string, and
 * buildIpsQr makes one from an Order. Valid samples are taken apart into an Order and must come
 * back identical; the other tests damage one part of a valid string or Order and expect exactly
 * one error, named by its tag. The validator takes the string strictly as written, while the
 * builder first tidies what people type. Most cases start from the same bill, kept as the string
 * kF1 and as the Order from sample().
 */
#include "payments/IpsQr.h"

#include "Printers.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace payments;

namespace {

const QString kF1 = QStringLiteral(
    "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD|I:RSD3702,65|SF:289|S:UPLATA PO RAČUNU "
    "ZA EL. ENERGIJU|RO:97163220000111111111000");
const QString kF2 = QStringLiteral(
    "K:PR|V:01|C:1|R:845000000040484987|N:JP EPS BEOGRAD\r\nBALKANSKA 13|I:RSD3596,13|P:MRĐO "
    "MAČKATOVIĆ\r\nŽUPSKA 13\r\nBEOGRAD 6|SF:189|S:UPLATA PO RAČUNU ZA EL. "
    "ENERGIJU|RO:97163220000111111111000");
const QString kInfostan =
    QStringLiteral("K:PR|V:01|C:1|R:200220618010100048|N:JKP INFOSTAN TEHNOLOGIJE "
                   "BEOGRAD|I:RSD1287,60|SF:122|S:OBJEDINJENA NAPLATA|RO:11804071936013-26093-1");

// The order a valid string stands for, read back from its tags.
Order orderOf(const QString& text) {
    QHash<QString, QString> tags;
    for (const QString& f : text.split(u'|'))
        tags.insert(f.section(u':', 0, 0), f.section(u':', 1));
    Order o;
    o.payeeAccount = tags.value(QStringLiteral("R"));
    o.payee = tags.value(QStringLiteral("N"));
    const QString amount = tags.value(QStringLiteral("I")).mid(3);
    // "3702,65" gives 3702 * 100 + 65 = 370265. This relies on two decimals after the comma:
    // "3702,5" would add 5, not 50.
    o.amountHundredths =
        amount.section(u',', 0, 0).toLongLong() * 100 + amount.section(u',', 1).toLongLong();
    o.payer = tags.value(QStringLiteral("P"));
    o.paymentCode = tags.value(QStringLiteral("SF"));
    o.purpose = tags.value(QStringLiteral("S"));
    // The first two characters of RO are the model and the rest is the reference, so
    // 97163220000111111111000 splits into 97 and 163220000111111111000.
    o.payeeModel = tags.value(QStringLiteral("RO")).left(2);
    o.payeeReference = tags.value(QStringLiteral("RO")).mid(2);
    return o;
}

// The bill of kF1 as it stands on paper, with dashes in the account and the reference. It must
// stay valid in every field, because the tests below change one thing and count on a single error.
Order sample() {
    Order o;
    o.payeeAccount = QStringLiteral("845-404849-87");
    o.payee = QStringLiteral("JP EPS BEOGRAD");
    o.amountHundredths = 370265;
    o.paymentCode = QStringLiteral("289");
    o.purpose = QStringLiteral("UPLATA PO RAČUNU ZA EL. ENERGIJU");
    o.payeeModel = QStringLiteral("97");
    o.payeeReference = QStringLiteral("16-3220000111111111000");
    return o;
}

} // namespace

TEST(IpsQr, NbsSamplesAreValidAndRebuiltByteForByte) {
    for (const QString& text : {kF1, kF2, kInfostan}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(ipsErrors(text).empty());
        const IpsResult r = buildIpsQr(orderOf(text));
        ASSERT_TRUE(r.ok()) << r.errors.front().reason.toStdString();
        EXPECT_EQ(r.text, text);
    }
}

TEST(IpsQr, InvalidSamplesAreRejectedWithTheValidatorsCode) {
    // Replaces in a copy, since QString::replace changes the string it is called on. If kF1 is
    // edited and a "from" text no longer occurs in it, the string stays valid and the count of one
    // error below fails, so a case cannot pass unnoticed.
    auto with = [](const QString& from, const QString& to) {
        return QString(kF1).replace(from, to);
    };
    struct Case {
        QString text;
        IpsCode code;
        const char* tag;
    };
    // An empty tag means that the string as a whole is wrong, not one field. "N:A|B" belongs
    // there: the bar ends the field, and "B" is left as a piece with no tag. For RO, 15123412
    // fails because the control of 123412 is 14, while 14-123412 has the right control and fails
    // for its dash. Cyrillic in N is refused here, although the builder accepts it in an Order and
    // turns it into Latin.
    const Case cases[] = {
        {kF1 + QStringLiteral("|"), IpsCode::TrailingBar, ""},
        {QStringLiteral("|") + kF1, IpsCode::LeadingBar, ""},
        {kF1 + QStringLiteral("\r\n"), IpsCode::Malformed, ""},
        {QStringLiteral(" ") + kF1, IpsCode::Malformed, ""},
        {QChar(0xFEFF) + kF1, IpsCode::Malformed, ""},
        {with(QStringLiteral("S:UPLATA PO RAČUNU ZA EL. ENERGIJU"), QStringLiteral("S:")),
         IpsCode::Malformed, "S"},
        {kF1 + QStringLiteral("|SF:221"), IpsCode::Repeated, "SF"},
        {with(QStringLiteral("I:RSD3702,65"), QStringLiteral("I:RSD370265")), IpsCode::BadValue,
         "I"},
        {with(QStringLiteral("I:RSD3702,65"), QStringLiteral("I:RSD1.025,00")), IpsCode::BadValue,
         "I"},
        {with(QStringLiteral("I:RSD3702,65"), QStringLiteral("I:RSD1025.00")), IpsCode::BadValue,
         "I"},
        {with(QStringLiteral("I:RSD3702,65"), QStringLiteral("I:RSD 1025,00")), IpsCode::BadValue,
         "I"},
        {with(QStringLiteral("I:RSD3702,65"), QStringLiteral("I:RSD,01")), IpsCode::BadValue, "I"},
        {with(QStringLiteral("I:RSD3702,65"), QStringLiteral("I:EUR3702,65")), IpsCode::BadValue,
         "I"},
        {with(QStringLiteral("R:845000000040484987"), QStringLiteral("R:845000000040484988")),
         IpsCode::BadValue, "R"},
        {with(QStringLiteral("RO:97163220000111111111000"), QStringLiteral("RO:9715123412")),
         IpsCode::BadValue, "RO"},
        {with(QStringLiteral("RO:97163220000111111111000"), QStringLiteral("RO:9714-123412")),
         IpsCode::BadValue, "RO"},
        {with(QStringLiteral("RO:97163220000111111111000"), QStringLiteral("RO:00 1234")),
         IpsCode::BadValue, "RO"},
        {with(QStringLiteral("N:JP EPS BEOGRAD"), QStringLiteral("N:ЈП ЕПС")), IpsCode::BadValue,
         "N"},
        {with(QStringLiteral("N:JP EPS BEOGRAD"), QStringLiteral("N:A|B")), IpsCode::Malformed, ""},
        {with(QStringLiteral("N:JP EPS BEOGRAD"), QStringLiteral("N:A\r\nB\r\nC\r\nD")),
         IpsCode::BadValue, "N"},
        {with(QStringLiteral("SF:289"), QStringLiteral("SF:389")), IpsCode::BadValue, "SF"},
        {with(QStringLiteral("SF:289"), QStringLiteral("SF:101")), IpsCode::BadValue, "SF"},
        {with(QStringLiteral("S:UPLATA"), QStringLiteral("S:UPLATA\\")), IpsCode::BadValue, "S"},
        {kF1 + QStringLiteral("|RL:123"), IpsCode::BothRoAndRl, ""},
        {with(QStringLiteral("K:PR"), QStringLiteral("K:pr")), IpsCode::WrongKind, "K"},
        {with(QStringLiteral("|SF:289"), QString()), IpsCode::Missing, "SF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto errors = ipsErrors(c.text);
        // Exactly one error, so a single fault must not set off further reports; the ASSERT also
        // guards the errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << errors.size();
        EXPECT_EQ(errors[0].code, c.code);
        EXPECT_EQ(errors[0].tag, QLatin1String(c.tag));
        EXPECT_FALSE(errors[0].reason.isEmpty());
    }
}

TEST(IpsQr, BuilderNormalisesTheOrdersValues) {
    Order o = sample();
    // Lines are trimmed, the empty last one is dropped and the bare line feed becomes CR LF. A
    // payer of just "." counts as blank, so no P tag is written. In the purpose a line break turns
    // into a space instead.
    o.payee = QStringLiteral(" JP EPS BEOGRAD \nBALKANSKA 13\n");
    o.payer = QStringLiteral(".");
    o.purpose = QStringLiteral("UPLATA PO RAČUNU\r\nZA EL. ENERGIJU");
    const IpsResult r = buildIpsQr(o);
    ASSERT_TRUE(r.ok()) << r.errors.front().reason.toStdString();
    EXPECT_EQ(r.text, QStringLiteral("K:PR|V:01|C:1|R:845000000040484987|N:JP EPS "
                                     "BEOGRAD\r\nBALKANSKA 13|I:RSD3702,65|SF:289|S:UPLATA PO "
                                     "RAČUNU ZA EL. ENERGIJU|RO:97163220000111111111000"));

    o = sample();
    // A blank model is written as 00 and the spaces inside the reference go, giving RO:0012345678.
    // An amount of zero still makes a code here, though orderProblems refuses it.
    o.payeeModel = QStringLiteral(" ");
    o.payeeReference = QStringLiteral("1234 5678");
    o.amountHundredths = 0;
    EXPECT_TRUE(buildIpsQr(o).text.endsWith(QStringLiteral("|I:RSD0,00|SF:289|S:UPLATA PO RAČUNU "
                                                           "ZA EL. ENERGIJU|RO:0012345678")));
    // With nothing to say, S and RO are left out altogether instead of being written empty, since
    // the validator rejects an empty "S:" as malformed.
    o.payeeReference = QStringLiteral(" ");
    o.purpose = QString();
    EXPECT_TRUE(buildIpsQr(o).text.endsWith(QStringLiteral("|SF:289")));

    // Cyrillic goes into the code in Latin, capitals by the case rule.
    o = sample();
    o.payee = QStringLiteral("ЈП ЕПС БЕОГРАД\nЉУБЉАНСКА 13");
    o.payer = QStringLiteral("Љубица Џиновић");
    o.purpose = QStringLiteral("Рачун за струју");
    const IpsResult latin = buildIpsQr(o);
    ASSERT_TRUE(latin.ok()) << latin.errors.front().reason.toStdString();
    EXPECT_EQ(latin.text, QStringLiteral("K:PR|V:01|C:1|R:845000000040484987|N:JP EPS "
                                         "BEOGRAD\r\nLJUBLJANSKA 13|I:RSD3702,65|P:Ljubica "
                                         "Džinović|SF:289|S:Račun za struju|"
                                         "RO:97163220000111111111000"));
}

TEST(IpsQr, OrdersThatCannotMakeACodeSayWhy) {
    struct Case {
        const char* what;
        void (*change)(Order&);
        const char* tag;
    };
    // Each case must break one rule only. The long purpose has 39 characters against the 35
    // allowed. The large amount is 100000000000000 hundredths, one more than the highest that the
    // order check accepts. The long reference has 24 characters, which with its two-digit model
    // makes 26 in the RO field, over the limit of 25.
    const Case cases[] = {
        {"wrong account control",
         [](Order& o) { o.payeeAccount = QStringLiteral("845-404849-88"); }, "R"},
        {"account left blank",
         [](Order& o) { o.payeeAccount = QStringLiteral("000-0000000000000-00"); }, "R"},
        {"payment code 3xx", [](Order& o) { o.paymentCode = QStringLiteral("389"); }, "SF"},
        {"payment code default", [](Order& o) { o.paymentCode = QStringLiteral("2__"); }, "SF"},
        {"purpose too long",
         [](Order& o) { o.purpose = QStringLiteral("Uplata po računu za električnu energiju"); },
         "S"},
        {"payee in a Cyrillic with no Latin form",
         [](Order& o) { o.payee = QStringLiteral("Щукин"); }, "N"},
        {"payee missing", [](Order& o) { o.payee = QStringLiteral("."); }, "N"},
        {"payer with a pipe", [](Order& o) { o.payer = QStringLiteral("A | B"); }, "P"},
        {"negative amount", [](Order& o) { o.amountHundredths = -100; }, "I"},
        {"amount too large", [](Order& o) { o.amountHundredths = 100000000000000; }, "I"},
        {"foreign currency", [](Order& o) { o.currency = QStringLiteral("EUR"); }, "I"},
        {"model 97 control",
         [](Order& o) { o.payeeReference = QStringLiteral("17-3220000111111111000"); }, "RO"},
        {"slash without model",
         [](Order& o) {
             o.payeeModel = QStringLiteral(" ");
             o.payeeReference = QStringLiteral("1234/2016");
         },
         "RO"},
        {"reference too long",
         [](Order& o) {
             o.payeeModel = QStringLiteral("11");
             o.payeeReference = QString(24, u'1');
         },
         "RO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh order for each case, so that one change does not carry over into the next.
        Order o = sample();
        c.change(o);
        const IpsResult r = buildIpsQr(o);
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].tag, QLatin1String(c.tag));
    }
}

TEST(IpsQr, ACodeBeyondVersion13IsRefused) {
    Order o = sample();
    // Each of these letters takes two bytes in UTF-8, so the 175 characters of the three fields
    // make 350 bytes. The fields pass on their own and only the total is too big, which is why the
    // one error has an empty tag. The text is still returned along with the error.
    o.payee = QString(70, u'Š');
    o.payer = QString(70, u'Đ');
    o.purpose = QString(35, u'Ž');
    const IpsResult r = buildIpsQr(o);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_GT(r.text.toUtf8().size(), kIpsMaxBytes);
    EXPECT_EQ(r.errors[0].tag, QString());
}

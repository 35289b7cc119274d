// A bill's K:PR string as a new order's values, and the codes that give none.
#include "exchange/QrOrder.h"

#include "QrCodes.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using exchange::readQrOrder;

namespace {

using Columns = std::map<std::string, QString>;

// Walks only the fields the reading lists as given and takes each text from the order itself, so a
// column that was filled but not listed stays out of the map. The map sorts by column name, so the
// sequence of the fields does not matter to the comparison.
Columns columns(const exchange::QrOrder& qr) {
    Columns out;
    for (const exchange::QrField& f : qr.given)
        out[std::string(orders::columnName(f.column))] = qr.order.text(f.column);
    return out;
}

} // namespace

// The map is compared whole: a column the code should not give fails a case just as a missing one
// does. Case four relies on this, since its model 00 must leave no PR_PNB21 and its absent purpose
// no SV_OPIS.
TEST(QrOrder, ValidCodesGiveTheOrdersValues) {
    const QString purpose = QStringLiteral("UPLATA PO RAČUNU ZA EL. ENERGIJU");
    // The dashed form of the 18 digits 845000000040484987, split 3-13-2.
    const QString eps = QStringLiteral("845-0000000404849-87");
    struct Case {
        QByteArray code;
        // Keyed by column name. The digits after RO: are divided between two columns: the first
        // two are the model (PR_PNB21), the rest the reference (PR_PNB22), so 00123-4 leaves just
        // 123-4.
        Columns expected;
        // The amount is checked apart from the map, as a whole number of hundredths: RSD3702,65 is
        // 370265.
        qint64 hundredths;
    };
    // A short decimal part is filled up on the right: "1025," is 102500 and "1025,1" is 102510,
    // not 102501. Line breaks come out as CR LF, both those inside a name and the one put between
    // the purpose and the free reference. With no purpose the reference stands alone, without a
    // leading break.
    const Case cases[] = {
        {testsupport::kNbsSampleF1,
         {{"PR_TR", eps},
          {"PR_OPIS", QStringLiteral("JP EPS BEOGRAD")},
          {"VALUTA", QStringLiteral("RSD")},
          {"SIFPL", QStringLiteral("289")},
          {"SV_OPIS", purpose},
          {"PR_PNB21", QStringLiteral("97")},
          {"PR_PNB22", QStringLiteral("163220000111111111000")}},
         370265},
        {testsupport::kNbsSampleF2,
         {{"PR_TR", eps},
          {"PR_OPIS", QStringLiteral("JP EPS BEOGRAD\r\nBALKANSKA 13")},
          {"VALUTA", QStringLiteral("RSD")},
          {"PL_OPIS", QStringLiteral("MRĐO MAČKATOVIĆ\r\nŽUPSKA 13\r\nBEOGRAD 6")},
          {"SIFPL", QStringLiteral("189")},
          {"SV_OPIS", purpose},
          {"PR_PNB21", QStringLiteral("97")},
          {"PR_PNB22", QStringLiteral("163220000111111111000")}},
         359613},
        // Model 11 keeps its dashes.
        {testsupport::kInfostanSample,
         {{"PR_TR", QStringLiteral("200-2206180101000-48")},
          {"PR_OPIS", QStringLiteral("JKP INFOSTAN TEHNOLOGIJE BEOGRAD")},
          {"VALUTA", QStringLiteral("RSD")},
          {"SIFPL", QStringLiteral("122")},
          {"SV_OPIS", QStringLiteral("OBJEDINJENA NAPLATA")},
          {"PR_PNB21", QStringLiteral("11")},
          {"PR_PNB22", QStringLiteral("804071936013-26093-1")}},
         128760},
        // Tags in another order, the amount left to the payer, model 00 (none), no purpose.
        {QByteArrayLiteral("V:01|K:PR|C:1|R:845000000040484987|N:A\r\nB|I:RSD0,00|SF:221|"
                           "RO:00123-4"),
         {{"PR_TR", eps},
          {"PR_OPIS", QStringLiteral("A\r\nB")},
          {"VALUTA", QStringLiteral("RSD")},
          {"SIFPL", QStringLiteral("221")},
          {"PR_PNB22", QStringLiteral("123-4")}},
         0},
        // Decimals dropped or shortened; the free reference under the purpose.
        {QByteArrayLiteral("K:PR|V:01|C:1|R:845000000040484987|N:A|I:RSD1025,|SF:189|S:Zakup|"
                           "RL:ref 7"),
         {{"PR_TR", eps},
          {"PR_OPIS", QStringLiteral("A")},
          {"VALUTA", QStringLiteral("RSD")},
          {"SIFPL", QStringLiteral("189")},
          {"SV_OPIS", QStringLiteral("Zakup\r\nref 7")}},
         102500},
        {QByteArrayLiteral("K:PR|V:01|C:1|R:845000000040484987|N:A|I:RSD1025,1|SF:189|RL:ref 7"),
         {{"PR_TR", eps},
          {"PR_OPIS", QStringLiteral("A")},
          {"VALUTA", QStringLiteral("RSD")},
          {"SIFPL", QStringLiteral("189")},
          {"SV_OPIS", QStringLiteral("ref 7")}},
         102510},
    };
    for (const Case& c : cases) {
        const exchange::QrReading r = readQrOrder(c.code);
        // Has to be an ASSERT, since the lines below dereference the order. The refusal is printed
        // to show why a valid code was turned down.
        ASSERT_TRUE(r.order) << c.code.toStdString() << ": " << r.refusal.toStdString();
        EXPECT_TRUE(r.refusal.isEmpty());
        EXPECT_EQ(columns(*r.order), c.expected) << c.code.toStdString();
        EXPECT_EQ(r.order->order.amountHundredths, c.hundredths) << c.code.toStdString();
    }
}

TEST(QrOrder, OtherCodesAreRefusedWithTheReason) {
    // The test above proves this sample valid, so in the cases made from it the one edit is what
    // causes the refusal. Were an edit's search text no longer in the sample, replace() would
    // change nothing, and the case would fail because an order came back.
    const QByteArray f1 = testsupport::kNbsSampleF1;
    struct Case {
        QByteArray code;
        const char* reason; // a part of the refusal
    };
    // The control number case changes only the last digit, 87 to 88. K:pr shows that letter case
    // counts, and 3702.65 that the decimal sign must be a comma. In the last case the escape \xC8
    // ends at the U, which is no hex digit, so exactly one stray byte lands in the text.
    const Case cases[] = {
        {QByteArrayLiteral("https://example.com/racun"),
         "nije NBS IPS QR kod: „https://example.com/racun”"},
        {QByteArrayLiteral("K:PT|V:01|C:1|R:845000000040484987|N:A|I:RSD1,00|SF:221|M:5411"),
         "identifikacioni kod mora biti PR, a ovaj je „PT”"},
        {QByteArray(f1).replace("K:PR", "K:pr"), "mora biti PR, a ovaj je „pr”"},
        {QByteArray(f1).replace("R:845000000040484987", "R:845000000040484988"),
         "račun primaoca ima pogrešan kontrolni broj"},
        {QByteArray(f1).replace("I:RSD3702,65", "I:RSD3702.65"), "iznos"},
        {QByteArray(f1).replace("SF:289", "SF:389"), "šifra plaćanja mora početi sa 1 ili 2"},
        {QByteArray(f1) + "|RL:123", "kod ne sme imati i RO i RL"},
        {QByteArray(f1) + "|", "kod se završava znakom |"},
        {QByteArray(f1).replace("JP EPS", "ЈП ЕПС"), "primalac sadrži znak „Ј”"},
        {QByteArray("\xEF\xBB\xBF") + f1, "razmakom"},
        // A Latin-1 code: its bytes are no UTF-8.
        {QByteArray(f1).replace("RAČUNU", "RA\xC8UNU"), "nije tekst u kodnom rasporedu UTF-8"},
    };
    for (const Case& c : cases) {
        const exchange::QrReading r = readQrOrder(c.code);
        EXPECT_FALSE(r.order) << c.code.toStdString();
        // Compares a part of the text, so wording around the reason may change freely. The
        // literals are UTF-8 and are decoded as such before the search.
        EXPECT_TRUE(r.refusal.contains(QString::fromUtf8(c.reason))) << c.code.toStdString() << "\n"
                                                                     << r.refusal.toStdString();
    }
}

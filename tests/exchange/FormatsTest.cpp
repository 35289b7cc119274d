// Each bank format over the same two orders, against the bytes its layout calls for,
// written out by hand.
#include "Orders.h"
#include "exchange/Asseco.h"
#include "exchange/Halcom.h"
#include "exchange/Rol.h"

#include <gtest/gtest.h>
#include <string>

using namespace exchange;

namespace {

// Turns the two sample orders into bank orders under one format's limits. A refused order is left
// out and its reason is reported as a test failure, so a shorter file further on comes with its
// explanation. The failures do not stop the test, which lets the reasons for both orders appear in
// one run.
std::vector<BankOrder> mapped(const FieldLimits& limits) {
    std::vector<Refusal> refusals;
    std::vector<BankOrder> orders;
    for (const auto& row : test::twoOrders())
        if (auto o = bankOrder(row, limits, refusals))
            orders.push_back(*o);
    for (const Refusal& r : refusals)
        ADD_FAILURE() << r.text().toStdString();
    return orders;
}

// n must not be negative: the cast would turn it into a huge length and the string would throw.
std::string spaces(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Gives the bytes of a UTF-16 little-endian file: the mark FF FE, then the text's 16-bit units
// copied as they lie in memory, so it relies on a little-endian machine. text.size() counts units
// and not bytes, hence the doubling; Ž, U+017D, becomes 7D 01.
QByteArray utf16(const char* utf8) {
    const QString text = QString::fromUtf8(utf8);
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

// Checks fixed-width records in which a position carries the meaning, so one blank too many shifts
// what follows it. Some literals are split after a \x escape because the escape swallows following
// hex digits: in Šabac the letter a would otherwise be read as part of 8A.
TEST(Formats, HalcomRecordsByTheLayout) {
    // Windows-1250: Ž 8E, Š 8A, š 9A, ž 9E, ć E6, Č C8, č E8.
    const std::string payer = "160510000000012309"
                              "\x8Eitopromet d.o.o." +
                              spaces(18) +
                              "\x8A"
                              "abac" +
                              spaces(5);
    // The payer part is 63 bytes: 18 for the account, 35 for the name, 10 for the place. With 104
    // blanks, the 12-letter label, a digit and CR LF the record comes to 182.
    const std::string address = payer + spaces(104) + "MULTI E-BANK" + "0" + "\r\n";
    // Carries the total in hundredths, 1234550 + 5 = 1234555, padded to 15 digits, and the number
    // of orders padded to 5. It has the same 182 bytes as the address record.
    const std::string summary = payer + "000000001234555" + "00002" + spaces(96) + "9" + "\r\n";
    // The account loses its dashes and the line break inside the purpose becomes one space. The
    // payer's model and reference hold a single blank in the order and come out as 2 and 22
    // blanks; the payee's are 97 and a 13-digit reference filled up to 22.
    const std::string first = std::string("840000000012345609") + "JKP Vodovod" + spaces(24) +
                              "Kneza Milo\x9A"
                              "a 7" +
                              spaces(21) + "Kragujevac" + "0" + spaces(2) + spaces(22) + " " +
                              "Voda za novembar 2026" + spaces(15) + "00000" + " " + "221" +
                              spaces(2) + "0000001234550" + "97" + "3512345678901" + spaces(9) +
                              " " + "181226" + "0" + "1" + "\r\n";
    // The Cyrillic payee is written in Latin letters, where Љ becomes the two letters Lj, so
    // widths are counted after the conversion: 13 letters and 22 blanks make 35. This payee has no
    // street line, so the address is 35 blanks and the second line goes to the place. The & and
    // <dec> stay as they are, since this is not XML.
    const std::string second =
        std::string("205000000000000185") + "Ljubica Jovi\xE6" + spaces(22) + spaces(35) +
        "\xC8"
        "a\xE8"
        "ak" +
        spaces(5) + "0" + "97" + "11222" + spaces(17) + " " +
        "Zakup & odr\x9E"
        "avanje <dec>" +
        spaces(12) + "00000" + " " + "289" + spaces(2) + "0000000000005" + spaces(2) + "F-12/2026" +
        spaces(13) + " " + "181226" + "0" + "1" + "\r\n";
    // These check the hand-written records themselves, line ends included. A miscounted spaces()
    // stops the test here, where it is easier to find than in the comparison of whole files.
    ASSERT_EQ(address.size(), 182u);
    ASSERT_EQ(first.size(), 219u);
    ASSERT_EQ(second.size(), 219u);
    // The file is compared as raw bytes in Windows-1250, with the byte 1A after the last line end.
    const QByteArray file = halcomFile(mapped(halcomLimits()));
    EXPECT_EQ(file.toStdString(), address + summary + first + second + "\x1A");
}

TEST(Formats, AssecoXmlInUtf8AndUtf16) {
    const std::vector<BankOrder> orders = mapped(assecoLimits());
    // The accounts have dashes here, even for the second payee, whose number is stored as 18 plain
    // digits: 205000000000000185 becomes 205-0000000000001-85, and its first three digits give the
    // bankid. The city is the part of the place before the comma, and empty values keep their
    // element. Amounts use a point and two decimals, so 5 hundredths are 0.05.
    const char* expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<pmtorderrq count=\"2\">\r\n"
                           "  <pmtorder>\r\n"
                           "    <companyinfo>\r\n"
                           "      <name>Žitopromet d.o.o.</name>\r\n"
                           "      <city>Šabac</city>\r\n"
                           "    </companyinfo>\r\n"
                           "    <accountinfo>\r\n"
                           "      <acctid>160-5100000000123-09</acctid>\r\n"
                           "      <bankid>160</bankid>\r\n"
                           "    </accountinfo>\r\n"
                           "    <payeecompanyinfo>\r\n"
                           "      <name>JKP Vodovod</name>\r\n"
                           "      <address>Kneza Miloša 7</address>\r\n"
                           "      <city>Kragujevac</city>\r\n"
                           "    </payeecompanyinfo>\r\n"
                           "    <payeeaccountinfo>\r\n"
                           "      <acctid>840-0000000123456-09</acctid>\r\n"
                           "      <bankid>840</bankid>\r\n"
                           "    </payeeaccountinfo>\r\n"
                           "    <trntype>ibank.payment.pp3</trntype>\r\n"
                           "    <trnuid>TALUPEX-7</trnuid>\r\n"
                           "    <dtdue>2026-12-18T00:00:00</dtdue>\r\n"
                           "    <trnamt>12345.50</trnamt>\r\n"
                           "    <trnplace>online</trnplace>\r\n"
                           "    <purpose>Voda za novembar 2026</purpose>\r\n"
                           "    <purposecode>221</purposecode>\r\n"
                           "    <curdef>DIN</curdef>\r\n"
                           "    <refmodel></refmodel>\r\n"
                           "    <refnumber></refnumber>\r\n"
                           "    <payeerefmodel>97</payeerefmodel>\r\n"
                           "    <payeerefnumber>3512345678901</payeerefnumber>\r\n"
                           "    <urgency>ACH</urgency>\r\n"
                           "  </pmtorder>\r\n"
                           "  <pmtorder>\r\n"
                           "    <companyinfo>\r\n"
                           "      <name>Žitopromet d.o.o.</name>\r\n"
                           "      <city>Šabac</city>\r\n"
                           "    </companyinfo>\r\n"
                           "    <accountinfo>\r\n"
                           "      <acctid>160-5100000000123-09</acctid>\r\n"
                           "      <bankid>160</bankid>\r\n"
                           "    </accountinfo>\r\n"
                           "    <payeecompanyinfo>\r\n"
                           "      <name>Ljubica Jović</name>\r\n"
                           "      <address></address>\r\n"
                           "      <city>Čačak</city>\r\n"
                           "    </payeecompanyinfo>\r\n"
                           "    <payeeaccountinfo>\r\n"
                           "      <acctid>205-0000000000001-85</acctid>\r\n"
                           "      <bankid>205</bankid>\r\n"
                           "    </payeeaccountinfo>\r\n"
                           "    <trntype>ibank.payment.pp3</trntype>\r\n"
                           "    <trnuid>TALUPEX-12</trnuid>\r\n"
                           "    <dtdue>2026-12-18T00:00:00</dtdue>\r\n"
                           "    <trnamt>0.05</trnamt>\r\n"
                           "    <trnplace>online</trnplace>\r\n"
                           "    <purpose>Zakup &amp; održavanje &lt;dec&gt;</purpose>\r\n"
                           "    <purposecode>289</purposecode>\r\n"
                           "    <curdef>DIN</curdef>\r\n"
                           "    <refmodel>97</refmodel>\r\n"
                           "    <refnumber>11222</refnumber>\r\n"
                           "    <payeerefmodel></payeerefmodel>\r\n"
                           "    <payeerefnumber>F-12/2026</payeerefnumber>\r\n"
                           "    <urgency>ACH</urgency>\r\n"
                           "  </pmtorder>\r\n"
                           "</pmtorderrq>\r\n";
    // With untouched options the file is UTF-8, indented, and says DIN although the orders hold
    // RSD: the label comes from the options and not from the order.
    AssecoOptions options;
    EXPECT_EQ(assecoFile(orders, options).toStdString(), std::string(expected));

    // UTF-16 LE with its mark, no declaration, on one line; the currency as the bank wants.
    options.currencyLabel = QStringLiteral("RSD");
    options.encoding = AssecoOptions::Encoding::Utf16Le;
    // The second expectation is derived from the first, so a change in the layout has to be made
    // in one place. The replacement covers the currency of both orders.
    QString oneLine = QString::fromUtf8(expected);
    oneLine.replace(QStringLiteral("<curdef>DIN"), QStringLiteral("<curdef>RSD"));
    oneLine.remove(0, oneLine.indexOf(QStringLiteral("<pmtorderrq")));
    oneLine.remove(QStringLiteral("\r\n"));
    // Indents are 2, 4 or 6 blanks, so removing pairs clears them entirely. This works as long as
    // no value in the sample orders holds two blanks in a row.
    oneLine.remove(QStringLiteral("  "));
    EXPECT_EQ(assecoFile(orders, options), utf16(oneLine.toUtf8().constData()));
}

TEST(Formats, RolXmlInUtf16WithTabs) {
    // One order's element with twelve places to fill: %1 is its position in the file, %2 its id,
    // %7 and %8 the payer's model and reference, %9 and %10 the payee's. RedniBrojNaloga stays 1
    // in both orders. Empty values appear in two spellings, a self-closed tag and an open and
    // close pair, and the comparison by bytes tells them apart.
    const char* order = "\t\t<Nalog ImeFajla=\"Nalog_%1.XML\">\r\n"
                        "\t\t\t<Data>\r\n"
                        "\t\t\t\t<SifraProizvodaCORE>501</SifraProizvodaCORE>\r\n"
                        "\t\t\t\t<TransakcijaID/>\r\n"
                        "\t\t\t\t<PlacanjeID/>\r\n"
                        "\t\t\t\t<DatumPrijema/>\r\n"
                        "\t\t\t\t<RedniBrojNaloga>1</RedniBrojNaloga>\r\n"
                        "\t\t\t\t<MaticniBrojNalogodavca></MaticniBrojNalogodavca>\r\n"
                        "\t\t\t\t<VasBrojNaloga>%2</VasBrojNaloga>\r\n"
                        "\t\t\t\t<SifraPlacanja>%3</SifraPlacanja>\r\n"
                        "\t\t\t\t<SvrhaDoznake>%4</SvrhaDoznake>\r\n"
                        "\t\t\t\t<SifraValute>941</SifraValute>\r\n"
                        "\t\t\t\t<Iznos>%5</Iznos>\r\n"
                        "\t\t\t\t<DatumValute>18.12.2026</DatumValute>\r\n"
                        "\t\t\t\t<DatumValuteDo>18.12.2026</DatumValuteDo>\r\n"
                        "\t\t\t\t<RacunNalogodavca>160510000000012309</RacunNalogodavca>\r\n"
                        "\t\t\t\t<RacunKorisnika>%6</RacunKorisnika>\r\n"
                        "\t\t\t\t<ModelNalogodavca>%7</ModelNalogodavca>\r\n"
                        "\t\t\t\t<PozivNaBrojNalogodavca>%8</PozivNaBrojNalogodavca>\r\n"
                        "\t\t\t\t<ModelKorisnika>%9</ModelKorisnika>\r\n"
                        "\t\t\t\t<PozivNaBrojKorisnika>%10</PozivNaBrojKorisnika>\r\n"
                        "\t\t\t\t<NazivNalogodavca>Žitopromet d.o.o.</NazivNalogodavca>\r\n"
                        "\t\t\t\t<NazivKorisnika>%11</NazivKorisnika>\r\n"
                        "\t\t\t\t<MestoNalogodavca>Šabac</MestoNalogodavca>\r\n"
                        "\t\t\t\t<MestoKorisnika>%12</MestoKorisnika>\r\n"
                        "\t\t\t\t<BrojGrupnogNaloga></BrojGrupnogNaloga>\r\n"
                        "\t\t\t\t<BrojZbirnogNaloga></BrojZbirnogNaloga>\r\n"
                        "\t\t\t\t<Status/>\r\n"
                        "\t\t\t\t<Prioritet>100</Prioritet>\r\n"
                        "\t\t\t</Data>\r\n"
                        "\t\t</Nalog>\r\n";
    // The values go in with a single arg call, which fills the places in one pass and reads %10 as
    // ten, not as %1 and a zero. The payer's blank model and reference become empty, accounts have
    // no dashes, and the payee's name and street are joined by a comma.
    const QString first = QString::fromUtf8(order).arg(
        QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("221"),
        QStringLiteral("Voda za novembar 2026"), QStringLiteral("12345.50"),
        QStringLiteral("840000000012345609"), QString(), QString(), QStringLiteral("97"),
        QStringLiteral("3512345678901"), QStringLiteral("JKP Vodovod, Kneza Miloša 7"),
        QStringLiteral("Kragujevac"));
    // Without a street the name stands alone, with no comma after it. The purpose is given already
    // escaped because arg inserts it as it is, while the writer has to do the escaping from the
    // plain text in the order.
    const QString second = QString::fromUtf8(order).arg(
        QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("289"),
        QStringLiteral("Zakup &amp; održavanje &lt;dec&gt;"), QStringLiteral("0.05"),
        QStringLiteral("205000000000000185"), QStringLiteral("97"), QStringLiteral("11222"),
        QString(), QStringLiteral("F-12/2026"), QStringLiteral("Ljubica Jović"),
        QStringLiteral("Čačak"));
    const QString file = QStringLiteral("<Client>\r\n\t<PaketZaSlanje>\r\n") + first + second +
                         QStringLiteral("\t</PaketZaSlanje>\r\n</Client>\r\n");
    // The text starts straight with the Client element, with no XML declaration; the mark added by
    // utf16 is what comes before it.
    EXPECT_EQ(rolFile(mapped(rolLimits())), utf16(file.toUtf8().constData()));
}

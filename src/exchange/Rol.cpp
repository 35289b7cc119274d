/*
 * Writes orders as one XML document, encoded as UTF-16 with a byte-order mark. rolFile opens an
 * envelope, adds one element group per order with both parties' details in it, and closes the
 * envelope. rolLimits states what the values must satisfy beforehand, because rolFile itself
 * checks and shortens nothing.
 */
#include "exchange/Rol.h"

#include "exchange/XmlText.h"

namespace exchange {
namespace {

// Plain ASCII ranges on purpose: 97-123/4 passes, while a space or a letter such as š does not.
// The text in rolLimits describes this same set to people, so change both together.
bool referenceCharacter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ||
           c == U'-' || c == U'/';
}

QString dottedDate(text::Date d) {
    // 5 March 2024 gives 05.03.2024.
    return QStringLiteral("%1.%2.%3")
        .arg(static_cast<unsigned>(d.day()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(d.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<int>(d.year()), 4, 10, QLatin1Char('0'));
}

} // namespace

FieldLimits rolLimits() {
    FieldLimits limits;
    limits.name = 105;
    limits.place = 20;
    limits.purpose = 105;
    limits.reference = 20;
    limits.amountDigits = 13;
    // rolFile never writes the payee's address, so it reaches the file only as part of the name,
    // within its 105 characters.
    limits.addressInName = true; // the file has no address field
    limits.writable = xmlCharacter;
    limits.referenceCharacter = referenceCharacter;
    limits.referenceCharacters = QStringLiteral("slova A-Z i a-z, cifre, - i /");
    return limits;
}

QByteArray rolFile(const std::vector<BankOrder>& orders) {
    // Every open() needs its close() in reverse order. With no orders the result is just the
    // envelope.
    XmlText x(QStringLiteral("\t"), QStringLiteral("\r\n"));
    x.open(QStringLiteral("Client"));
    x.open(QStringLiteral("PaketZaSlanje"));
    int n = 0;
    for (const BankOrder& o : orders) {
        // Numbered from 1 by position in `orders`, so the first is Nalog_1.XML. The attribute is
        // passed as finished text, quotes included.
        x.open(QStringLiteral("Nalog"), QStringLiteral("ImeFajla=\"Nalog_%1.XML\"").arg(++n));
        x.open(QStringLiteral("Data"));
        x.element(QStringLiteral("SifraProizvodaCORE"), QStringLiteral("501")); // dinar order
        x.selfClosed(QStringLiteral("TransakcijaID"));
        x.selfClosed(QStringLiteral("PlacanjeID"));
        x.selfClosed(QStringLiteral("DatumPrijema"));
        // The same in each group; the order's own number goes into VasBrojNaloga below.
        x.element(QStringLiteral("RedniBrojNaloga"), QStringLiteral("1"));
        x.element(QStringLiteral("MaticniBrojNalogodavca"), {});
        x.element(QStringLiteral("VasBrojNaloga"), QString::number(o.id));
        x.element(QStringLiteral("SifraPlacanja"), o.code);
        x.element(QStringLiteral("SvrhaDoznake"), o.purpose);
        x.element(QStringLiteral("SifraValute"), QStringLiteral("941"));
        x.element(QStringLiteral("Iznos"), dottedAmount(o.amount));
        x.element(QStringLiteral("DatumValute"), dottedDate(o.valueDate));
        // Both ends of the date range take the one value date.
        x.element(QStringLiteral("DatumValuteDo"), dottedDate(o.valueDate));
        x.element(QStringLiteral("RacunNalogodavca"), o.payer.account);
        x.element(QStringLiteral("RacunKorisnika"), o.payee.account);
        x.element(QStringLiteral("ModelNalogodavca"), o.debitModel);
        x.element(QStringLiteral("PozivNaBrojNalogodavca"), o.debitReference);
        x.element(QStringLiteral("ModelKorisnika"), o.creditModel);
        x.element(QStringLiteral("PozivNaBrojKorisnika"), o.creditReference);
        // The payer is repeated from each order, so nothing here relies on the first order
        // standing for the rest.
        x.element(QStringLiteral("NazivNalogodavca"), o.payer.name);
        x.element(QStringLiteral("NazivKorisnika"), o.payee.name);
        x.element(QStringLiteral("MestoNalogodavca"), o.payer.place);
        x.element(QStringLiteral("MestoKorisnika"), o.payee.place);
        x.element(QStringLiteral("BrojGrupnogNaloga"), {});
        x.element(QStringLiteral("BrojZbirnogNaloga"), {});
        x.selfClosed(QStringLiteral("Status"));
        x.element(QStringLiteral("Prioritet"), QStringLiteral("100")); // clearing
        x.close(QStringLiteral("Data"));
        x.close(QStringLiteral("Nalog"));
    }
    x.close(QStringLiteral("PaketZaSlanje"));
    x.close(QStringLiteral("Client"));
    // Encoded once, after the last close(), so the byte-order mark stands only at the start.
    return utf16LeWithBom(x.text());
}

} // namespace exchange

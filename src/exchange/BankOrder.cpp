/*
 * Maps a stored order to the order a bank file carries, or explains why it cannot. bankOrder
 * passes each column through a Mapping, which converts the value, checks it against the format's
 * limits and appends a Refusal for each failure found. Checking goes on after a failure, so one
 * pass gathers the reasons from all columns; only at the end does any refusal discard the order.
 * The remaining functions write accounts and amounts in the form the files use.
 */
#include "exchange/BankOrder.h"

#include "payments/Account.h"
#include "payments/Latin.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace exchange {
namespace {

using orders::Column;

// Characters as a reader counts them: a letter outside the basic plane is one.
int length(const QString& s) {
    return static_cast<int>(s.toUcs4().size());
}

// The order's lines of a text column: CR LF or LF ends a line; blanks around a line and
// empty lines at the end do not count.
QStringList linesOf(const QString& text) {
    // Splitting at LF alone is enough, since trimming also takes the CR. An empty line in the
    // middle stays and keeps its position, which matters for the payee's lines.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    // An empty text splits into one empty line, so it ends here as an empty list.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A character as a refusal names it: in quotes when it can be seen, as U+XXXX otherwise.
QString shown(char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    // A character outside the basic plane takes two UTF-16 units and is quoted without the isPrint
    // test.
    if (text.size() == 1 && !text.front().isPrint())
        return QStringLiteral("U+%1").arg(QString::number(static_cast<uint>(c), 16)
                                              .toUpper()
                                              .rightJustified(4, QLatin1Char('0')));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Carries one order's ID, the limits and the list of refusals through the conversion. The limits
// and the list are held by reference and must outlive the object. A format must set writable,
// while referenceCharacter may stay null.
class Mapping {
public:
    Mapping(const orders::StoredOrder& row, const FieldLimits& limits,
            std::vector<Refusal>& refusals)
        : m_id(row.id), m_limits(limits), m_refusals(refusals) {}

    bool refused() const { return m_count > 0; }

    void refuse(Column column, const QString& reason) {
        // The name is a string_view, so its size is passed along instead of relying on a
        // terminating zero.
        const std::string_view name = orders::columnName(column);
        m_refusals.push_back(
            {m_id, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), reason});
        // Counted apart from the list, which may already hold refusals of other orders.
        ++m_count;
    }

    // The text in Latin letters, checked against the code page and the field's length.
    QString text(Column column, const QString& what, const QString& value, int limit) {
        QString latin = payments::toLatin(value);
        // A text with an unwritable character gets that refusal alone; its length is not examined.
        // The length is taken after the conversion, because the Latin form is what the file holds.
        if (!writable(column, what, latin))
            return latin;
        if (length(latin) > limit)
            refuse(column, QStringLiteral("%1 ima %2 znakova, a polje %3")
                               .arg(what)
                               .arg(length(latin))
                               .arg(limit));
        return latin;
    }

    // A place is cut to its field, as the banks' own files do.
    QString place(Column column, const QString& value) {
        QString latin = payments::toLatin(value);
        // The result can be ignored: a bad character is already recorded as a refusal, which stops
        // the order whatever is returned here.
        writable(column, QStringLiteral("mesto"), latin);
        // The cut is made in code points, so it cannot split a surrogate pair. With a limit of 10,
        // "Sremska Mitrovica" becomes "Sremska Mi".
        const QList<uint> ucs4 = latin.toUcs4();
        return length(latin) <= m_limits.place
                   ? latin
                   : QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()),
                                       m_limits.place);
    }

    QString account(Column column, const QString& value) {
        if (auto digits = validAccount(value))
            return *digits;
        // An account left blank gets its own reason, apart from one that was entered but fails the
        // rules.
        if (value.trimmed().isEmpty()) {
            refuse(column, QStringLiteral("račun nije upisan"));
            return {};
        }
        refuse(column, QStringLiteral("račun \"%1\" nije 18 cifara sa ispravnim kontrolnim brojem")
                           .arg(value.trimmed()));
        return {};
    }

    // Model and reference of one side: a single blank is empty; a model needs a reference.
    void reference(Column modelColumn, Column referenceColumn, const QString& model,
                   const QString& reference, QString& modelOut, QString& referenceOut) {
        modelOut = text(modelColumn, QStringLiteral("model"), model.trimmed(), kModelLength);
        referenceOut = text(referenceColumn, QStringLiteral("poziv na broj"), reference.trimmed(),
                            m_limits.reference);
        // The reverse is allowed: a reference may stand without a model.
        if (!modelOut.isEmpty() && referenceOut.isEmpty())
            refuse(referenceColumn, QStringLiteral("model %1 bez poziva na broj").arg(modelOut));
        // An empty model passes, having no characters to test. Stopping at the first bad one gives
        // a single refusal for "AB".
        for (const char32_t c : modelOut.toUcs4())
            if (c < U'0' || c > U'9') {
                refuse(modelColumn, QStringLiteral("model \"%1\" nije broj").arg(modelOut));
                break;
            }
        if (!m_limits.referenceCharacter)
            return;
        for (const char32_t c : referenceOut.toUcs4())
            if (!m_limits.referenceCharacter(c)) {
                refuse(referenceColumn, QStringLiteral("poziv na broj sme imati samo %1")
                                            .arg(m_limits.referenceCharacters));
                break;
            }
    }

private:
    bool writable(Column column, const QString& what, const QString& latin) {
        for (const char32_t c : latin.toUcs4()) {
            // Control characters are tested ahead of the format's own rule, so no format can let
            // them through. A tab inside a line is refused here as U+0009.
            const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
            if (control || !m_limits.writable(c)) {
                refuse(column, control ? QStringLiteral("%1 sadrži kontrolni znak U+%2")
                                             .arg(what)
                                             .arg(c, 4, 16, QLatin1Char('0'))
                                       : QStringLiteral("%1 sadrži znak %2 koji datoteka ne može "
                                                        "da zapiše")
                                             .arg(what, shown(c)));
                return false;
            }
        }
        return true;
    }

    std::int64_t m_id;
    const FieldLimits& m_limits;
    std::vector<Refusal>& m_refusals;
    int m_count = 0;
};

} // namespace

QString Refusal::text() const {
    // Column and reason are filled in by one call, so a percent sign and digit in the user's text
    // quoted by the reason is not taken for a placeholder.
    return QStringLiteral("nalog %1, %2: %3").arg(id).arg(column, reason);
}

QString dashedAccount(const QString& digits) {
    return digits.left(3) + QLatin1Char('-') + digits.mid(3, 13) + QLatin1Char('-') +
           digits.right(2);
}

QString dottedAmount(std::int64_t paras) {
    // 123450 gives "1234.50" and 5 gives "0.05"; the padding keeps the second decimal place.
    return QStringLiteral("%1.%2").arg(paras / 100).arg(paras % 100, 2, 10, QLatin1Char('0'));
}

std::optional<QString> validAccount(const QString& written) {
    std::optional<QString> digits = payments::accountDigits(written);
    if (digits && payments::accountControlValid(*digits))
        return digits;
    return std::nullopt;
}

std::optional<BankOrder> bankOrder(const orders::StoredOrder& row, const FieldLimits& limits,
                                   std::vector<Refusal>& refusals) {
    Mapping m(row, limits, refusals);
    BankOrder o;
    o.id = row.id;

    o.payer.account = m.account(Column::PayerAccount, row.payerAccount);
    // value(0) on the lines gives an empty string when there are none, so a blank payer reaches
    // the missing name refusal.
    const QStringList payerLines = linesOf(row.payer);
    o.payer.name =
        m.text(Column::Payer, QStringLiteral("naziv platioca"), payerLines.value(0), limits.name);
    if (o.payer.name.isEmpty())
        m.refuse(Column::Payer, QStringLiteral("nema naziva platioca"));
    // "Novi Sad, 5" gives "Novi Sad"; an empty place is accepted.
    o.payer.place = m.place(Column::Place, row.place.section(QLatin1Char(','), 0, 0).trimmed());

    o.payee.account = m.account(Column::PayeeAccount, row.payeeAccount);
    const QStringList payeeLines = linesOf(row.payee);
    if (payeeLines.size() > 3)
        m.refuse(Column::Payee, QStringLiteral("primalac ima %1 reda, a najviše su tri (naziv, "
                                               "adresa, mesto)")
                                    .arg(payeeLines.size()));
    const QString payeeName = payeeLines.value(0);
    // Only three lines include an address. With two, the second is the place; with one, there is
    // neither address nor place.
    const QString payeeAddress = payeeLines.size() == 3 ? payeeLines[1] : QString();
    // The joined text must fit the name field with its separator: a name of 20 and an address of
    // 14 make 36 characters, too many for 35.
    if (limits.addressInName) {
        o.payee.name = m.text(
            Column::Payee, QStringLiteral("naziv i adresa primaoca"),
            payeeAddress.isEmpty() ? payeeName : payeeName + QStringLiteral(", ") + payeeAddress,
            limits.name);
    } else {
        o.payee.name =
            m.text(Column::Payee, QStringLiteral("naziv primaoca"), payeeName, limits.name);
        o.payee.address =
            m.text(Column::Payee, QStringLiteral("adresa primaoca"), payeeAddress, limits.address);
    }
    // Tests the first line and not o.payee.name, which would hold ", " and the address when only
    // the name is missing.
    if (payeeName.isEmpty())
        m.refuse(Column::Payee, QStringLiteral("nema naziva primaoca"));
    if (payeeLines.size() >= 2)
        o.payee.place = m.place(Column::Payee, payeeLines[payeeLines.size() == 2 ? 1 : 2]);

    m.reference(Column::PayerModel, Column::PayerReference, row.payerModel, row.payerReference,
                o.debitModel, o.debitReference);
    m.reference(Column::PayeeModel, Column::PayeeReference, row.payeeModel, row.payeeReference,
                o.creditModel, o.creditReference);

    // Lines are joined with blanks before the check, because a line feed left in the text would be
    // refused as a control character. The limit applies to the joined text.
    o.purpose = m.text(Column::Purpose, QStringLiteral("svrha plaćanja"),
                       linesOf(row.purpose).join(QLatin1Char(' ')), limits.purpose);
    static const QRegularExpression threeDigits(QStringLiteral("^[0-9]{3}$"));
    o.code = row.paymentCode.trimmed();
    if (!threeDigits.match(o.code).hasMatch())
        m.refuse(Column::PaymentCode,
                 QStringLiteral("šifra plaćanja \"%1\" nije tri cifre").arg(o.code));
    if (row.currency.trimmed() != QStringLiteral("RSD"))
        m.refuse(Column::Currency,
                 QStringLiteral("valuta %1: domaći nalog je samo u dinarima (RSD)")
                     .arg(row.currency.trimmed()));
    o.amount = row.amountHundredths;
    // With 13 digits the limit becomes 10 to the 15th paras, so 9999999999999.99 is the largest
    // amount accepted. amountDigits can be at most 16, as 17 would overflow 64 bits.
    std::int64_t limit = 100; // paras above the largest amount the field holds
    for (int d = 0; d < limits.amountDigits; ++d)
        limit *= 10;
    if (row.amountHundredths <= 0)
        m.refuse(Column::Amount, QStringLiteral("iznos mora biti veći od nule"));
    else if (row.amountHundredths >= limit)
        m.refuse(
            Column::Amount,
            QStringLiteral("iznos ima više od %1 cifara pre decimala").arg(limits.amountDigits));
    o.valueDate = row.valueDate.value_or(db::Date{});
    // Looks at this order's own count, so refusals of earlier orders in the same list do not
    // reject it.
    if (m.refused())
        return std::nullopt;
    return o;
}

} // namespace exchange

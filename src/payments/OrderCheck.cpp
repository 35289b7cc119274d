/*
 * Finds what is wrong with an order before its form is printed or its code made, as reasons tied
 * to the order's fields. orderFindings runs the form's checks field by field, collecting them in
 * one Findings object, and then builds the QR string and adds the code's errors that the form's
 * findings do not already cover. That order matters, because the comparison needs the form's
 * findings complete. The checks do not stop one another, so one call can report several fields.
 * orderProblems gives the same result as bare texts.
 */
#include "payments/OrderCheck.h"

#include "payments/Account.h"
#include "payments/Catalogues.h"
#include "payments/Latin.h"
#include "payments/Reference.h"

#include <QRegularExpression>
#include <algorithm>

namespace payments {
namespace {

using F = OrderField;

// The largest amount the forms' boxes and the code take: 999.999.999.999,99.
constexpr qint64 kMaxHundredths = 99'999'999'999'999;

// Lines the text takes in a box of 35-character lines (a long line wraps).
int boxLines(const QString& text) {
    // CR LF stands first in the pattern so that a pair counts as one break; otherwise it would add
    // an empty line, and empty lines count here.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    int n = 0;
    // Rounds up, with at least one line for an empty one: 35 characters take (35 + 34) / 35 = 1
    // line, 36 take 2. Blank lines at either end are trimmed away first.
    for (const QString& line : text.trimmed().split(breaks))
        n +=
            std::max<int>(1, static_cast<int>((line.size() + kBoxLineLength - 1) / kBoxLineLength));
    return n;
}

// Characters the text takes in its column, where every line break is CR LF.
qsizetype columnCharacters(const QString& text) {
    // Starts from the length as typed and adds one for each CR or LF that stands alone: "A\nB" has
    // 3 characters and counts 4, "A\r\nB" already has 4. Nothing is trimmed, unlike in boxLines.
    qsizetype n = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lf = text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r');
        const bool cr = text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
        if (lf || cr)
            ++n;
    }
    return n;
}

class Findings {
public:
    void add(F field, QString reason) { m_list.push_back({field, std::move(reason)}); }
    // Moves the list out, so it is the last call on the object.
    std::vector<Finding> take() { return std::move(m_list); }

    // The two limits are independent: many short lines can overflow the box while the column has
    // room, so both may be reported.
    void box(F field, const QString& name, const QString& text) {
        if (boxLines(text) > kBoxLines)
            add(field, QStringLiteral("%1 ne staje u polje obrasca (%2 reda po %3 znakova)")
                           .arg(name)
                           .arg(kBoxLines)
                           .arg(kBoxLineLength));
        if (const qsizetype n = columnCharacters(text); n > kBoxColumnLength)
            add(field,
                QStringLiteral("%1: tekst je duži nego što baza prima (znakova: %2, najviše %3; "
                               "prelom reda se broji kao dva)")
                    .arg(name)
                    .arg(n)
                    .arg(kBoxColumnLength));
    }

    // Each test needs the one before it: the control number needs the digits, and the bank is
    // their first three. At most one finding results. Callers skip a blank account, which would
    // otherwise be reported as badly formed.
    void account(F field, const QString& name, const QString& written) {
        const auto digits = accountDigits(written);
        if (!digits)
            add(field, QStringLiteral("%1 nije u obliku BBB-NNNNNNNNNNNNN-KK").arg(name));
        else if (!accountControlValid(*digits))
            add(field, QStringLiteral("%1 ima pogrešan kontrolni broj").arg(name));
        else if (!banks().find(digits->left(3)))
            add(field,
                QStringLiteral("%1: banka %2 nije na spisku banaka").arg(name, digits->left(3)));
    }

    // Model 97 requires a reference and a right control number; model 11 checks the number only
    // when a reference is given. An empty model and "00" leave the content unchecked, and any
    // other model only has to be two digits, so "5" is reported on the model's field.
    void reference(F modelField, F field, const QString& name, const QString& model,
                   const QString& reference) {
        const QString m = model.trimmed();
        if (reference.trimmed().size() > kReferenceLength)
            add(field, QStringLiteral("%1 ima više od %2 znaka").arg(name).arg(kReferenceLength));
        if (m == QLatin1String("97")) {
            const QString plain = toLatin(referenceForCode(model, reference));
            if (plain.isEmpty())
                add(field, QStringLiteral("%1 nedostaje (model 97)").arg(name));
            else if (!model97Valid(plain)) {
                // Starts from the reference as typed, not from the form made for the code, and the
                // message offers a correction only when model97Corrected returns one.
                const auto right = model97Corrected(reference.trimmed());
                add(field,
                    right ? QStringLiteral("%1 ima pogrešan kontrolni broj (model 97); "
                                           "ispravno je %2")
                                .arg(name, *right)
                          : QStringLiteral("%1 ima pogrešan kontrolni broj (model 97)").arg(name));
            }
        } else if (m == QLatin1String("11")) {
            if (!reference.trimmed().isEmpty() && !model11Valid(reference))
                add(field, QStringLiteral("%1 ima pogrešan kontrolni broj (model 11)").arg(name));
        } else if (!m.isEmpty() && m != QLatin1String("00") &&
                   (m.size() != 2 || !m[0].isDigit() || !m[1].isDigit())) {
            add(modelField, QStringLiteral("model (%1) mora imati dve cifre").arg(name));
        }
    }

private:
    std::vector<Finding> m_list;
};

// The field of the order a rule of the code is about.
F fieldOfTag(const QString& tag) {
    if (tag == QLatin1String("R"))
        return F::PayeeAccount;
    if (tag == QLatin1String("N"))
        return F::Payee;
    if (tag == QLatin1String("I"))
        return F::Amount;
    if (tag == QLatin1String("P"))
        return F::Payer;
    if (tag == QLatin1String("SF"))
        return F::PaymentCode;
    if (tag == QLatin1String("S"))
        return F::Purpose;
    return F::PayeeReference; // RO, RL
}

// Forms of a company's or an entrepreneur's name: the codes 189 and 289 are for citizens.
bool looksLikeCompany(const QString& payer) {
    static const QRegularExpression company(
        QStringLiteral("(^|[\\s,])(d\\.o\\.o\\.|a\\.d\\.|o\\.d\\.|k\\.d\\.)(?=$|[\\s,])"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entrepreneur(QStringLiteral("(^|[\\s,])PR(?=$|[\\s,])"));
    const QString latin = toLatin(payer);
    return company.match(latin).hasMatch() || entrepreneur.match(latin).hasMatch();
}

void checkPaymentCode(const Order& o, Findings& out) {
    const QString code = o.paymentCode.trimmed();
    if (code.isEmpty())
        return; // the code's own rule names it
    // The basis is read with toInt below, so anything but three ASCII digits ends the check here.
    if (code.size() != 3 ||
        !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        out.add(F::PaymentCode, QStringLiteral("šifra plaćanja mora imati tri cifre"));
        return;
    }
    if (code[0] != u'1' && code[0] != u'2' && code[0] != u'3')
        out.add(F::PaymentCode, QStringLiteral("šifra plaćanja mora početi sa 1, 2 ili 3"));
    // A wrong first digit does not end the check: the last two digits are looked up all the same,
    // so "489" is looked up as basis 89.
    const int basis = code.mid(1).toInt();
    if (!paymentCodes().basis(basis))
        out.add(F::PaymentCode,
                QStringLiteral("šifra plaćanja nema osnov sa liste NBS (%1)").arg(code.mid(1)));
    if (basis == 89 && looksLikeCompany(o.payer))
        out.add(F::PaymentCode, QStringLiteral("šifra plaćanja %1 je samo za građane, a platilac "
                                               "je pravno lice ili preduzetnik")
                                    .arg(code));
    // Income taxed at source and its taxes carry the tax administration's number (BOP)
    // under model 97: a transfer in the payee's reference, cash in the payer's.
    if (basis >= 40 && basis <= 54) {
        // The first digit chooses the side: 140 looks at the payer's model and reference, 240 at
        // the payee's. The finding goes to the reference field of that side.
        const bool cash = code[0] == u'1';
        const QString& model = cash ? o.payerModel : o.payeeModel;
        const QString& reference = cash ? o.payerReference : o.payeeReference;
        if (model.trimmed() != QLatin1String("97") || reference.trimmed().isEmpty())
            out.add(cash ? F::PayerReference : F::PayeeReference,
                    QStringLiteral("šifra plaćanja %1 traži poziv na broj %2 po modelu 97 "
                                   "(broj odobrenja za plaćanje)")
                        .arg(code, cash ? QStringLiteral("platioca") : QStringLiteral("primaoca")));
    }
}

} // namespace

std::vector<Finding> orderFindings(const Order& o) {
    Findings out;
    out.box(F::Payer, QStringLiteral("platilac"), o.payer);
    // The payer's account is not part of the QR string, so a blank one causes no finding at all. A
    // blank payee's account is skipped below too, but there the code's rule for R reports it.
    if (!accountBlank(o.payerAccount))
        out.account(F::PayerAccount, QStringLiteral("račun platioca"), o.payerAccount);
    out.reference(F::PayerModel, F::PayerReference, QStringLiteral("poziv na broj platioca"),
                  o.payerModel, o.payerReference);
    checkPaymentCode(o, out);
    // Amounts from 1 to kMaxHundredths pass. Zero must be refused here, since the code's own rule
    // accepts 0,00.
    if (o.amountHundredths <= 0)
        out.add(F::Amount, QStringLiteral("iznos mora biti veći od nule"));
    else if (o.amountHundredths > kMaxHundredths)
        out.add(F::Amount, QStringLiteral("iznos ima više cifara nego što obrazac prima"));
    out.box(F::Payee, QStringLiteral("primalac"), o.payee);
    if (!accountBlank(o.payeeAccount))
        out.account(F::PayeeAccount, QStringLiteral("račun primaoca"), o.payeeAccount);
    out.reference(F::PayeeModel, F::PayeeReference, QStringLiteral("poziv na broj primaoca"),
                  o.payeeModel, o.payeeReference);
    // Public revenues are booked by the reference: the Treasury's accounts need model 97.
    if (const auto digits = accountDigits(o.payeeAccount);
        digits && digits->startsWith(QLatin1String("840")) && o.payeeModel.trimmed() != u"97")
        out.add(F::PayeeModel, QStringLiteral("uplata javnih prihoda (račun 840-…) traži poziv na "
                                              "broj primaoca po modelu 97"));
    out.box(F::Purpose, QStringLiteral("svrha plaćanja"), o.purpose);
    std::vector<Finding> all = out.take();
    // The code's rules repeat some of the form's: a reason of the code is left out when
    // the form's reason for the same field already says it (or says more), and the
    // amount's range is the form's to name.
    const std::size_t formFindings = all.size();
    // The loop reads a member of the temporary result, which keeps that result alive until the
    // loop ends.
    for (const IpsError& e : buildIpsQr(o).errors) {
        const F field = fieldOfTag(e.tag);
        const bool said = std::any_of(
            all.begin(), all.begin() + static_cast<std::ptrdiff_t>(formFindings),
            [&](const Finding& f) {
                // The code's reason may be the start of a longer one: "... kontrolni broj (model
                // 97)" is dropped when the form's finding goes on with "; ispravno je ...". For
                // the amount, any finding of the form is enough.
                return f.field == field && (field == F::Amount || f.reason.startsWith(e.reason));
            });
        // Only the form's findings, the first formFindings entries, are compared by field. The
        // same text is looked for in the whole list, so no reason of the code is added twice.
        if (!said && std::none_of(all.begin(), all.end(),
                                  [&](const Finding& f) { return f.reason == e.reason; }))
            all.push_back({field, e.reason});
    }
    return all;
}

// Keeps the order of orderFindings and drops the fields; an empty list means that nothing was
// found.
QStringList orderProblems(const Order& o) {
    QStringList out;
    for (const Finding& f : orderFindings(o))
        out << f.reason;
    return out;
}

} // namespace payments

#include "payments/OrderCheck.h"

#include "payments/Account.h"
#include "payments/Reference.h"

#include <QRegularExpression>

namespace payments {
namespace {

// Lines the text takes in a box of 35-character lines (a long line wraps).
int boxLines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    int n = 0;
    for (const QString& line : text.trimmed().split(breaks))
        n +=
            std::max<int>(1, static_cast<int>((line.size() + kBoxLineLength - 1) / kBoxLineLength));
    return n;
}

void checkBox(const QString& field, const QString& text, QStringList& out) {
    if (boxLines(text) > kBoxLines)
        out << QStringLiteral("%1 ne staje u polje obrasca (%2 reda po %3 znakova)")
                   .arg(field)
                   .arg(kBoxLines)
                   .arg(kBoxLineLength);
}

void checkReference(const QString& field, const QString& model, const QString& reference,
                    QStringList& out) {
    if (reference.trimmed().size() > kReferenceLength)
        out << QStringLiteral("%1 ima više od %2 znaka").arg(field).arg(kReferenceLength);
    if (model.trimmed() == QLatin1String("97") && !model97Valid(referenceForCode(model, reference)))
        out << QStringLiteral("%1 ima pogrešan kontrolni broj (model 97)").arg(field);
}

} // namespace

IpsOrder ipsOrder(const Order& o) {
    IpsOrder q;
    q.payeeAccount = o.payeeAccount;
    q.payee = o.payee;
    q.currency = o.currency;
    q.amountHundredths = o.amountHundredths;
    q.payer = o.payer;
    q.paymentCode = o.paymentCode;
    q.purpose = o.purpose;
    q.model = o.payeeModel;
    q.reference = o.payeeReference;
    return q;
}

QStringList orderProblems(const Order& o) {
    QStringList out;
    if (!accountBlank(o.payerAccount)) {
        const auto digits = accountDigits(o.payerAccount);
        if (!digits)
            out << QStringLiteral("račun platioca nije u obliku BBB-NNNNNNNNNNNNN-KK");
        else if (!accountControlValid(*digits))
            out << QStringLiteral("račun platioca ima pogrešan kontrolni broj");
    }
    checkReference(QStringLiteral("poziv na broj platioca"), o.payerModel, o.payerReference, out);
    checkReference(QStringLiteral("poziv na broj primaoca"), o.payeeModel, o.payeeReference, out);
    checkBox(QStringLiteral("platilac"), o.payer, out);
    checkBox(QStringLiteral("svrha plaćanja"), o.purpose, out);
    checkBox(QStringLiteral("primalac"), o.payee, out);
    for (const IpsError& e : buildIpsQr(ipsOrder(o)).errors)
        out << e.reason;
    out.removeDuplicates();
    return out;
}

} // namespace payments

#include "exchange/QrOrder.h"

#include "payments/IpsQr.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

namespace exchange {
namespace {

// The start of a foreign code's text, for the user to recognise it by.
QString excerpt(const QString& text) {
    constexpr qsizetype kShown = 40;
    QString out;
    for (const QChar c : text.left(kShown))
        out += payments::characterForMessage(c);
    return text.size() > kShown ? out + QStringLiteral("…") : out;
}

// The value of the field whose tag is K, wherever it stands (the validator does not
// enforce the order of tags); nullopt when there is none: then it is no IPS code at all.
std::optional<QString> kindOf(const QString& text) {
    for (const QString& field : text.split(u'|')) {
        const QString trimmed = field.trimmed().remove(QChar(0xFEFF));
        if (trimmed.startsWith(QLatin1String("K:")))
            return trimmed.mid(2);
    }
    return std::nullopt;
}

QrReading refused(QString reason) {
    return {std::nullopt, std::move(reason)};
}

qint64 hundredths(const QString& amount) {
    // The validator let through only "RSD", 1 to 12 digits, a comma and up to 2 decimals.
    const QStringList parts = amount.mid(3).split(u',');
    return parts[0].toLongLong() * 100 + parts[1].leftJustified(2, u'0').toLongLong();
}

QrOrder orderOf(const QHash<QString, QString>& tags) {
    using orders::Column;
    QrOrder o;
    auto give = [&o](Column column, const QString& name, const QString& text) {
        o.order.text(column) = text;
        o.given.push_back({column, name});
    };
    auto put = [&give](Column column, const QString& tag, const QString& text) {
        give(column, payments::ipsFieldName(tag), text);
    };
    const QString r = tags[QStringLiteral("R")];
    put(Column::PayeeAccount, QStringLiteral("R"),
        r.left(3) + u'-' + r.mid(3, 13) + u'-' + r.right(2)); // the form's paper layout
    // Names keep their lines: the validator lets them through only as CR LF, as memos keep them.
    put(Column::Payee, QStringLiteral("N"), tags[QStringLiteral("N")]);
    const QString amount = tags[QStringLiteral("I")];
    put(Column::Currency, QStringLiteral("I"), amount.left(3));
    o.order.amountHundredths = hundredths(amount);
    if (tags.contains(QStringLiteral("P")))
        put(Column::Payer, QStringLiteral("P"), tags[QStringLiteral("P")]);
    put(Column::PaymentCode, QStringLiteral("SF"), tags[QStringLiteral("SF")]);

    // A free reference has no box of its own: it goes under the purpose.
    QStringList purpose;
    for (const char* tag : {"S", "RL"})
        if (tags.contains(QLatin1String(tag)))
            purpose << tags[QLatin1String(tag)];
    if (!purpose.isEmpty())
        give(Column::Purpose,
             tags.contains(QStringLiteral("RL"))
                 ? QStringLiteral("svrha plaćanja sa referencom primaoca")
                 : payments::ipsFieldName(QStringLiteral("S")),
             purpose.join(QStringLiteral("\r\n")));

    if (tags.contains(QStringLiteral("RO"))) {
        const QString ro = tags[QStringLiteral("RO")];
        if (ro.left(2) != QLatin1String("00"))
            put(Column::PayeeModel, QStringLiteral("RO"), ro.left(2));
        put(Column::PayeeReference, QStringLiteral("RO"), ro.mid(2));
    }
    return o;
}

} // namespace

QrReading readQrOrder(const QByteArray& bytes) {
    // A byte-order mark is kept: the validator refuses it, as the NBS does.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return refused(QStringLiteral("kod nije tekst u kodnom rasporedu UTF-8"));
    const std::optional<QString> kind = kindOf(text);
    if (!kind)
        return refused(QStringLiteral("nije NBS IPS QR kod: „%1”").arg(excerpt(text)));

    const std::vector<payments::IpsError> errors = payments::ipsErrors(text);
    // A shop's or a payer's code breaks the slip's rules only because it is another kind.
    const auto wrongKind = std::find_if(errors.begin(), errors.end(),
                                        [](const auto& e) { return e.tag == QLatin1String("K"); });
    if (wrongKind != errors.end())
        return refused(
            kind->isEmpty()
                ? wrongKind->reason
                : QStringLiteral("%1, a ovaj je „%2”").arg(wrongKind->reason, excerpt(*kind)));
    if (!errors.empty()) {
        QStringList reasons;
        for (const payments::IpsError& e : errors)
            reasons << e.reason;
        return refused(reasons.join(QStringLiteral("; ")));
    }

    QHash<QString, QString> tags;
    for (const QString& field : text.split(u'|')) {
        const qsizetype colon = field.indexOf(u':');
        tags.insert(field.left(colon), field.mid(colon + 1));
    }
    return {orderOf(tags), {}};
}

} // namespace exchange

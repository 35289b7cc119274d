#include "payments/IpsQr.h"

#include "payments/Account.h"
#include "payments/Catalogues.h"
#include "payments/Latin.h"
#include "payments/Reference.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace payments {
namespace {

const QString kBreak = QStringLiteral("\r\n");

bool isLatinLetter(QChar c) {
    static const QString extra = QStringLiteral("ČĆŽŠĐčćžšđ");
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || extra.contains(c);
}

// Lines trimmed, empty ones dropped; "." alone is the schema's placeholder for "nothing".
QStringList lines(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList out;
    for (const QString& l : text.split(breaks)) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    if (out.size() == 1 && out[0] == QLatin1String("."))
        out.clear();
    return out;
}

QString amountText(const QString& currency, qint64 hundredths) {
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    // Unsigned, so that the column's least value has a magnitude too.
    const quint64 a =
        hundredths < 0 ? 0 - static_cast<quint64>(hundredths) : static_cast<quint64>(hundredths);
    return currency.trimmed() + sign + QString::number(a / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

IpsError error(int code, const QString& tag, const QString& predicate) {
    return {code, tag,
            tag.isEmpty() ? predicate : ipsFieldName(tag) + QLatin1Char(' ') + predicate};
}

void checkText(const QString& tag, const QString& v, int maxLength, int maxLines,
               std::vector<IpsError>& out) {
    if (v.size() > maxLength)
        out.push_back(error(608, tag, QStringLiteral("ima više od %1 znakova").arg(maxLength)));
    const int count = static_cast<int>(v.count(kBreak)) + 1;
    if (maxLines == 1 && (v.contains(u'\r') || v.contains(u'\n')))
        out.push_back(error(608, tag, QStringLiteral("mora biti u jednom redu")));
    else if (count > maxLines)
        out.push_back(error(608, tag, QStringLiteral("ima više od %1 reda").arg(maxLines)));
    const QString plain = QString(v).replace(kBreak, QStringLiteral(" "));
    if (const auto bad = disallowedCharacter(plain, false))
        out.push_back(error(
            608, tag,
            (bad->script() == QChar::Script_Cyrillic && toLatin(QString(*bad)) == QString(*bad)
                 ? QStringLiteral("sadrži slovo „%1” koje nema latinički oblik")
                 : QStringLiteral("sadrži znak „%1” koji kod ne dozvoljava"))
                .arg(characterForMessage(*bad))));
}

void checkReference(const QString& v, std::vector<IpsError>& out) {
    static const QRegularExpression model(QStringLiteral("^[0-9]{2}"));
    static const QRegularExpression groups(QStringLiteral("^[0-9A-Za-z]+(-[0-9A-Za-z]+)*$"));
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z]+$"));
    if (v.size() > 25) {
        out.push_back(error(608, QStringLiteral("RO"), QStringLiteral("ima više od 25 znakova")));
        return;
    }
    if (!model.match(v).hasMatch() || v.size() < 3) {
        out.push_back(
            error(608, QStringLiteral("RO"), QStringLiteral("mora početi modelom od dve cifre")));
        return;
    }
    const QString rest = v.mid(2);
    if (v.startsWith(QLatin1String("97"))) {
        if (!plain.match(rest).hasMatch())
            out.push_back(error(608, QStringLiteral("RO"),
                                QStringLiteral("po modelu 97 sme imati samo cifre i slova")));
        else if (!model97Valid(rest))
            out.push_back(error(608, QStringLiteral("RO"),
                                QStringLiteral("ima pogrešan kontrolni broj (model 97)")));
    } else if (!groups.match(rest).hasMatch()) {
        const auto it = std::find_if(rest.begin(), rest.end(), [](QChar c) {
            return !(c.isDigit() && c.unicode() < 128) && !isLatinLetter(c) && c != u'-';
        });
        out.push_back(error(608, QStringLiteral("RO"),
                            it != rest.end()
                                ? QStringLiteral("sadrži znak „%1” koji kod ne dozvoljava").arg(*it)
                                : QStringLiteral("sme imati crtu samo između grupa znakova")));
    }
}

void checkValue(const QString& tag, const QString& v, std::vector<IpsError>& out) {
    static const QRegularExpression digits18(QStringLiteral("^[0-9]{18}$"));
    static const QRegularExpression amount(QStringLiteral("^RSD([0-9]{1,12}),([0-9]{0,2})$"));
    static const QRegularExpression code(QStringLiteral("^[0-9]{3}$"));
    if (tag == QLatin1String("K")) {
        if (v != QLatin1String("PR"))
            out.push_back(error(601, tag, QStringLiteral("mora biti PR")));
    } else if (tag == QLatin1String("V")) {
        if (v != QLatin1String("01"))
            out.push_back(error(608, tag, QStringLiteral("mora biti 01")));
    } else if (tag == QLatin1String("C")) {
        if (v != QLatin1String("1"))
            out.push_back(error(608, tag, QStringLiteral("mora biti 1 (UTF-8)")));
    } else if (tag == QLatin1String("R")) {
        if (!digits18.match(v).hasMatch())
            out.push_back(error(608, tag, QStringLiteral("nije u obliku BBB-NNNNNNNNNNNNN-KK")));
        else if (!accountControlValid(v))
            out.push_back(error(608, tag, QStringLiteral("ima pogrešan kontrolni broj")));
    } else if (tag == QLatin1String("N") || tag == QLatin1String("P")) {
        checkText(tag, v, 70, 3, out);
    } else if (tag == QLatin1String("I")) {
        if (!v.startsWith(QLatin1String("RSD")))
            out.push_back(error(608, tag, QStringLiteral("mora biti u dinarima (RSD)")));
        else if (!amount.match(v).hasMatch())
            out.push_back(
                error(608, tag, QStringLiteral("je van opsega koda (0,00 do 999999999999,99)")));
    } else if (tag == QLatin1String("SF")) {
        if (!code.match(v).hasMatch())
            out.push_back(error(608, tag, QStringLiteral("mora imati tri cifre")));
        else if (v[0] != u'1' && v[0] != u'2')
            out.push_back(error(608, tag, QStringLiteral("mora početi sa 1 ili 2")));
        else if (!paymentCodes().basis(v.mid(1).toInt()))
            out.push_back(error(608, tag, QStringLiteral("nema osnov sa liste NBS")));
    } else if (tag == QLatin1String("S")) {
        checkText(tag, v, 35, 1, out);
    } else if (tag == QLatin1String("RO")) {
        checkReference(v, out);
    } else if (tag == QLatin1String("RL")) {
        checkText(tag, v, 140, 1, out);
    } else {
        out.push_back(error(608, tag, QStringLiteral("ne sme biti u kodu za uplatu (PR)")));
    }
}

} // namespace

QString ipsFieldName(const QString& tag) {
    static const QHash<QString, QString> names{
        {QStringLiteral("K"), QStringLiteral("identifikacioni kod")},
        {QStringLiteral("V"), QStringLiteral("verzija")},
        {QStringLiteral("C"), QStringLiteral("skup znakova")},
        {QStringLiteral("R"), QStringLiteral("račun primaoca")},
        {QStringLiteral("N"), QStringLiteral("primalac")},
        {QStringLiteral("I"), QStringLiteral("iznos")},
        {QStringLiteral("P"), QStringLiteral("platilac")},
        {QStringLiteral("SF"), QStringLiteral("šifra plaćanja")},
        {QStringLiteral("S"), QStringLiteral("svrha plaćanja")},
        {QStringLiteral("RO"), QStringLiteral("poziv na broj primaoca")},
        {QStringLiteral("RL"), QStringLiteral("referenca primaoca")}};
    return names.value(tag, QStringLiteral("polje %1").arg(tag));
}

std::optional<QChar> disallowedCharacter(const QString& text, bool lineBreaks) {
    static const QString specials = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[]^_`{}~„“”‘’‚");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || u == u' ' || isLatinLetter(c) || specials.contains(c))
            continue;
        if (lineBreaks && (u == u'\r' || u == u'\n'))
            continue;
        return c;
    }
    return std::nullopt;
}

QString characterForMessage(QChar c) {
    const QChar::Category kind = c.category();
    if (kind == QChar::Other_Control || kind == QChar::Other_Format ||
        kind == QChar::Other_Surrogate || kind == QChar::Other_NotAssigned ||
        kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QString(c);
}

std::vector<IpsError> ipsErrors(const QString& text) {
    std::vector<IpsError> out;
    if (text.isEmpty()) {
        out.push_back(error(602, {}, QStringLiteral("kod je prazan")));
        return out;
    }
    if (text.startsWith(u'|')) {
        out.push_back(error(619, {}, QStringLiteral("kod počinje znakom |")));
        return out;
    }
    if (text.endsWith(u'|')) {
        out.push_back(error(620, {}, QStringLiteral("kod se završava znakom |")));
        return out;
    }
    if (text.front().isSpace() || text.back().isSpace() || text.front() == QChar(0xFEFF)) {
        out.push_back(error(602, {}, QStringLiteral("kod počinje ili se završava razmakom")));
        return out;
    }
    QSet<QString> seen;
    for (const QString& field : text.split(u'|')) {
        const qsizetype colon = field.indexOf(u':');
        const QString tag = field.left(colon);
        const QString value = colon < 0 ? QString() : field.mid(colon + 1);
        if (colon <= 0) {
            out.push_back(error(602, {}, QStringLiteral("polje „%1” nema oznaku").arg(field)));
            continue;
        }
        if (seen.contains(tag)) {
            out.push_back(error(605, tag, QStringLiteral("se ponavlja")));
            continue;
        }
        seen.insert(tag);
        if (value.isEmpty())
            out.push_back(error(602, tag, QStringLiteral("nedostaje")));
        else
            checkValue(tag, value, out);
    }
    for (const char* tag : {"K", "V", "C", "R", "N", "I", "SF"})
        if (!seen.contains(QLatin1String(tag)))
            out.push_back(error(604, QLatin1String(tag), QStringLiteral("nedostaje")));
    if (seen.contains(QStringLiteral("RO")) && seen.contains(QStringLiteral("RL")))
        out.push_back(error(613, {}, QStringLiteral("kod ne sme imati i RO i RL")));
    return out;
}

IpsResult buildIpsQr(const IpsOrder& o) {
    QStringList fields{QStringLiteral("K:PR"), QStringLiteral("V:01"), QStringLiteral("C:1")};
    std::vector<IpsError> errors;
    auto add = [&](const char* tag, QString value, bool mandatory) {
        // '|' separates the fields and has no escape: name the field, check the rest.
        if (value.contains(u'|')) {
            errors.push_back(error(608, QLatin1String(tag),
                                   QStringLiteral("sadrži znak „|” koji kod ne dozvoljava")));
            value.remove(u'|');
        }
        if (mandatory || !value.isEmpty())
            fields << QLatin1String(tag) + QLatin1Char(':') + value;
    };
    QString account;
    if (!accountBlank(o.payeeAccount))
        account = accountDigits(o.payeeAccount).value_or(o.payeeAccount.trimmed());
    add("R", account, true);
    // The code takes Latin letters only; the forms print the text as typed.
    add("N", toLatin(lines(o.payee).join(kBreak)), true);
    add("I", amountText(o.currency, o.amountHundredths), true);
    add("P", toLatin(lines(o.payer).join(kBreak)), false);
    add("SF", o.paymentCode.trimmed(), true);
    add("S", toLatin(lines(o.purpose).join(QLatin1Char(' '))), false);
    const QString reference = toLatin(referenceForCode(o.model, o.reference));
    if (!reference.isEmpty()) {
        const QString model = o.model.trimmed();
        add("RO", (model.isEmpty() ? QStringLiteral("00") : model) + reference, false);
    }

    IpsResult r;
    r.text = fields.join(QLatin1Char('|'));
    r.errors = std::move(errors);
    for (IpsError& e : ipsErrors(r.text))
        r.errors.push_back(std::move(e));
    if (r.ok() && r.text.toUtf8().size() > kIpsMaxBytes)
        r.errors.push_back(error(0, {}, QStringLiteral("kod bi bio prevelik za QR verziju 13")));
    return r;
}

} // namespace payments

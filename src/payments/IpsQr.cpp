/*
 * Turns an order into the text of a payment slip's QR code, and checks such a text rule by rule.
 * buildIpsQr tidies and transliterates the order's values, joins them as tag:value fields with
 * '|', and then runs ipsErrors on its own result, so built and foreign strings meet the same
 * rules. ipsErrors tests the frame first, splits the fields, and passes each value through
 * checkValue to the function kTagRules holds for its tag. The same table supplies the mandatory
 * tags and the field names in messages. The checks append to the caller's list, and an empty list
 * means a valid string.
 */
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

// The line break inside a value: buildIpsQr joins name lines with it and checkText counts lines by
// it, so the two must agree.
const QString kBreak = QStringLiteral("\r\n");

// QChar::isLetter would accept letters of other scripts, so the allowed ones are spelled out.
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
    // Only a text that is "." as a whole is emptied; a "." beside another line stays.
    if (out.size() == 1 && out[0] == QLatin1String("."))
        out.clear();
    return out;
}

// Integer arithmetic keeps the amount exact: 123456 gives "RSD1234,56" and -5 gives "RSD-0,05".
// The sign is written apart because a / 100 would lose it for amounts under one dinar.
QString amountText(const QString& currency, qint64 hundredths) {
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    // Unsigned, so that the column's least value has a magnitude too.
    const quint64 a =
        hundredths < 0 ? 0 - static_cast<quint64>(hundredths) : static_cast<quint64>(hundredths);
    return currency.trimmed() + sign + QString::number(a / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// The predicate completes a sentence that starts with the field's name: tag "I" with "mora biti
// ..." reads "iznos mora biti ...". Without a tag the predicate must be a whole sentence.
IpsError error(IpsCode code, const QString& tag, const QString& predicate) {
    return {code, tag,
            tag.isEmpty() ? predicate : ipsFieldName(tag) + QLatin1Char(' ') + predicate};
}

// Appends up to three findings, for length, lines and characters, without stopping at the first.
// Length is in UTF-16 units and includes the breaks: "A\r\nB" is four characters on two lines.
void checkText(const QString& tag, const QString& v, int maxLength, int maxLines,
               std::vector<IpsError>& out) {
    if (v.size() > maxLength)
        out.push_back(
            error(IpsCode::BadValue, tag, QStringLiteral("ima više od %1 znakova").arg(maxLength)));
    const int count = static_cast<int>(v.count(kBreak)) + 1;
    if (maxLines == 1 && (v.contains(u'\r') || v.contains(u'\n')))
        out.push_back(error(IpsCode::BadValue, tag, QStringLiteral("mora biti u jednom redu")));
    else if (count > maxLines)
        out.push_back(
            error(IpsCode::BadValue, tag, QStringLiteral("ima više od %1 reda").arg(maxLines)));
    // Only whole CR LF pairs become spaces. A lone CR or LF, which the line count above does not
    // see, stays in the text and is refused as a character.
    const QString plain = QString(v).replace(kBreak, QStringLiteral(" "));
    // A Cyrillic letter that toLatin returns unchanged has no Latin form here, and the message
    // says so. Other characters get the general reason.
    if (const auto bad = disallowedCharacter(plain, false))
        out.push_back(error(
            IpsCode::BadValue, tag,
            (bad->script() == QChar::Script_Cyrillic && toLatin(QString(*bad)) == QString(*bad)
                 ? QStringLiteral("sadrži slovo „%1” koje nema latinički oblik")
                 : QStringLiteral("sadrži znak „%1” koji kod ne dozvoljava"))
                .arg(characterForMessage(*bad))));
}

void checkReference(const QString& v, std::vector<IpsError>& out) {
    static const QRegularExpression model(QStringLiteral("^[0-9]{2}"));
    static const QRegularExpression groups(QStringLiteral("^[0-9A-Za-z]+(-[0-9A-Za-z]+)*$"));
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Za-z]+$"));
    // The limit of 25 includes the two model digits, so the reference itself has at most 23
    // characters.
    if (v.size() > 25) {
        out.push_back(error(IpsCode::BadValue, QStringLiteral("RO"),
                            QStringLiteral("ima više od 25 znakova")));
        return;
    }
    // At least one character must follow the model. Returning here lets the code below take
    // v.mid(2) as a non-empty reference.
    if (!model.match(v).hasMatch() || v.size() < 3) {
        out.push_back(error(IpsCode::BadValue, QStringLiteral("RO"),
                            QStringLiteral("mora početi modelom od dve cifre")));
        return;
    }
    const QString rest = v.mid(2);
    // Under model 97 no dashes may remain, and the control number is tested only once the
    // characters are right. Other models allow dashes between groups, as in "12-345", and get no
    // control check here.
    if (v.startsWith(QLatin1String("97"))) {
        if (!plain.match(rest).hasMatch())
            out.push_back(error(IpsCode::BadValue, QStringLiteral("RO"),
                                QStringLiteral("po modelu 97 sme imati samo cifre i slova")));
        else if (!model97Valid(rest))
            out.push_back(error(IpsCode::BadValue, QStringLiteral("RO"),
                                QStringLiteral("ima pogrešan kontrolni broj (model 97)")));
    } else if (!groups.match(rest).hasMatch()) {
        // Tells a forbidden character from a misplaced dash: in "12--3" the search finds nothing,
        // so the dash rule is named, while "12/3" names the slash.
        const auto it = std::find_if(rest.begin(), rest.end(), [](QChar c) {
            return !(c.isDigit() && c.unicode() < 128) && !isLatinLetter(c) && c != u'-';
        });
        out.push_back(error(IpsCode::BadValue, QStringLiteral("RO"),
                            it != rest.end()
                                ? QStringLiteral("sadrži znak „%1” koji kod ne dozvoljava").arg(*it)
                                : QStringLiteral("sme imati crtu samo između grupa znakova")));
    }
}

// The rule of one tag of a K:PR string.
struct TagRule {
    const char* tag;
    const char* name; // Serbian, as the form labels the field
    bool mandatory;
    int maxLength = 0; // of a text; its lines at most maxLines
    int maxLines = 0;
    // Called by checkValue without a null test, so each row of kTagRules must set it. The rule is
    // passed along so that one function can serve several tags, with the limits read from the row.
    void (*check)(const TagRule& rule, const QString& value, std::vector<IpsError>& out) = nullptr;
};

QString tagOf(const TagRule& rule) {
    return QLatin1String(rule.tag);
}

void checkFixed(const TagRule& rule, const QString& v, std::vector<IpsError>& out) {
    const QString tag = tagOf(rule);
    if (tag == QLatin1String("K") && v != QLatin1String("PR"))
        out.push_back(error(IpsCode::WrongKind, tag, QStringLiteral("mora biti PR")));
    else if (tag == QLatin1String("V") && v != QLatin1String("01"))
        out.push_back(error(IpsCode::BadValue, tag, QStringLiteral("mora biti 01")));
    else if (tag == QLatin1String("C") && v != QLatin1String("1"))
        out.push_back(error(IpsCode::BadValue, tag, QStringLiteral("mora biti 1 (UTF-8)")));
}

void checkAccount(const TagRule& rule, const QString& v, std::vector<IpsError>& out) {
    static const QRegularExpression digits18(QStringLiteral("^[0-9]{18}$"));
    if (!digits18.match(v).hasMatch())
        out.push_back(error(IpsCode::BadValue, tagOf(rule),
                            QStringLiteral("nije u obliku BBB-NNNNNNNNNNNNN-KK")));
    else if (!accountControlValid(v))
        out.push_back(
            error(IpsCode::BadValue, tagOf(rule), QStringLiteral("ima pogrešan kontrolni broj")));
}

void checkTextRule(const TagRule& rule, const QString& v, std::vector<IpsError>& out) {
    checkText(tagOf(rule), v, rule.maxLength, rule.maxLines, out);
}

// The comma is required but the decimals are not: "RSD100," passes, "RSD100" does not. A minus
// sign or a thirteenth whole digit fails the pattern and is reported as out of range. Zero is
// accepted; orderFindings is what refuses it.
void checkAmount(const TagRule& rule, const QString& v, std::vector<IpsError>& out) {
    static const QRegularExpression amount(QStringLiteral("^RSD([0-9]{1,12}),([0-9]{0,2})$"));
    if (!v.startsWith(QLatin1String("RSD")))
        out.push_back(
            error(IpsCode::BadValue, tagOf(rule), QStringLiteral("mora biti u dinarima (RSD)")));
    else if (!amount.match(v).hasMatch())
        out.push_back(error(IpsCode::BadValue, tagOf(rule),
                            QStringLiteral("je van opsega koda (0,00 do 999999999999,99)")));
}

// The tests run in this order because the last two index and convert the text: for "289" the first
// digit is 2 and the basis looked up is 89.
void checkPaymentCode(const TagRule& rule, const QString& v, std::vector<IpsError>& out) {
    static const QRegularExpression code(QStringLiteral("^[0-9]{3}$"));
    const QString tag = tagOf(rule);
    if (!code.match(v).hasMatch())
        out.push_back(error(IpsCode::BadValue, tag, QStringLiteral("mora imati tri cifre")));
    else if (v[0] != u'1' && v[0] != u'2')
        out.push_back(error(IpsCode::BadValue, tag, QStringLiteral("mora početi sa 1 ili 2")));
    else if (!paymentCodes().basis(v.mid(1).toInt()))
        out.push_back(error(IpsCode::BadValue, tag, QStringLiteral("nema osnov sa liste NBS")));
}

void checkReferenceRule(const TagRule&, const QString& v, std::vector<IpsError>& out) {
    checkReference(v, out);
}

// Every tag a payment slip's code (K:PR) may have, in the NBS order.
constexpr TagRule kTagRules[] = {
    {"K", "identifikacioni kod", true, 0, 0, checkFixed},
    {"V", "verzija", true, 0, 0, checkFixed},
    {"C", "skup znakova", true, 0, 0, checkFixed},
    {"R", "račun primaoca", true, 0, 0, checkAccount},
    {"N", "primalac", true, 70, 3, checkTextRule},
    {"I", "iznos", true, 0, 0, checkAmount},
    {"P", "platilac", false, 70, 3, checkTextRule},
    {"SF", "šifra plaćanja", true, 0, 0, checkPaymentCode},
    {"S", "svrha plaćanja", false, 35, 1, checkTextRule},
    {"RO", "poziv na broj primaoca", false, 0, 0, checkReferenceRule},
    {"RL", "referenca primaoca", false, 140, 1, checkTextRule},
};

// Tags match exactly, case included. The pointer leads into the constant table, so it stays valid;
// null means the tag has no place in a K:PR string.
const TagRule* ruleOf(const QString& tag) {
    for (const TagRule& r : kTagRules)
        if (tag == QLatin1String(r.tag))
            return &r;
    return nullptr;
}

void checkValue(const QString& tag, const QString& v, std::vector<IpsError>& out) {
    if (const TagRule* rule = ruleOf(tag))
        rule->check(*rule, v, out);
    else
        out.push_back(
            error(IpsCode::BadValue, tag, QStringLiteral("ne sme biti u kodu za uplatu (PR)")));
}

} // namespace

// The table's names hold Serbian letters and are read as UTF-8, while the tags are plain ASCII. An
// unknown tag still gets a name, such as "polje X", so a message can be made for it.
QString ipsFieldName(const QString& tag) {
    const TagRule* rule = ruleOf(tag);
    return rule ? QString::fromUtf8(rule->name) : QStringLiteral("polje %1").arg(tag);
}

// Walks UTF-16 units, so a character outside the basic plane is returned as the first half of its
// surrogate pair. The bar and the backslash are not among the specials and are refused.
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

// A surrogate half cannot be shown alone, so it too is written as a number. The hexadecimal digits
// come out in lower case, hence toUpper: 0x1b becomes "U+001B".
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
    // Must come first: front() and back() below need a non-empty string.
    if (text.isEmpty()) {
        out.push_back(error(IpsCode::Malformed, {}, QStringLiteral("kod je prazan")));
        return out;
    }
    if (text.startsWith(u'|')) {
        out.push_back(error(IpsCode::LeadingBar, {}, QStringLiteral("kod počinje znakom |")));
        return out;
    }
    if (text.endsWith(u'|')) {
        out.push_back(error(IpsCode::TrailingBar, {}, QStringLiteral("kod se završava znakom |")));
        return out;
    }
    // The byte order mark U+FEFF does not count as a space for isSpace, so it is tested by itself.
    if (text.front().isSpace() || text.back().isSpace() || text.front() == QChar(0xFEFF)) {
        out.push_back(
            error(IpsCode::Malformed, {}, QStringLiteral("kod počinje ili se završava razmakom")));
        return out;
    }
    QSet<QString> seen;
    for (const QString& field : text.split(u'|')) {
        // Only the first colon separates, so "S:a:b" has the value "a:b". No colon (-1) and a
        // colon in first place (0) both mean a field without a tag, as does the empty field
        // between two bars.
        const qsizetype colon = field.indexOf(u':');
        const QString tag = field.left(colon);
        const QString value = colon < 0 ? QString() : field.mid(colon + 1);
        if (colon <= 0) {
            out.push_back(
                error(IpsCode::Malformed, {}, QStringLiteral("polje „%1” nema oznaku").arg(field)));
            continue;
        }
        if (seen.contains(tag)) {
            out.push_back(error(IpsCode::Repeated, tag, QStringLiteral("se ponavlja")));
            continue;
        }
        // The tag is noted before its value is looked at, so "N:" is reported once, as an empty
        // field, and not again as a missing tag. A repeated tag's second value is not checked.
        seen.insert(tag);
        if (value.isEmpty())
            out.push_back(error(IpsCode::Malformed, tag, QStringLiteral("nedostaje")));
        else
            checkValue(tag, value, out);
    }
    for (const TagRule& rule : kTagRules)
        if (rule.mandatory && !seen.contains(tagOf(rule)))
            out.push_back(error(IpsCode::Missing, tagOf(rule), QStringLiteral("nedostaje")));
    if (seen.contains(QStringLiteral("RO")) && seen.contains(QStringLiteral("RL")))
        out.push_back(
            error(IpsCode::BothRoAndRl, {}, QStringLiteral("kod ne sme imati i RO i RL")));
    return out;
}

IpsResult buildIpsQr(const Order& o) {
    QStringList fields{QStringLiteral("K:PR"), QStringLiteral("V:01"), QStringLiteral("C:1")};
    std::vector<IpsError> errors;
    // Removing the bar keeps the later split on '|' from cutting the value into false fields. A
    // mandatory value is added even when empty: "R:" makes ipsErrors report the field, while an
    // empty optional one disappears.
    auto add = [&](const char* tag, QString value, bool mandatory) {
        // '|' separates the fields and has no escape: name the field, check the rest.
        if (value.contains(u'|')) {
            errors.push_back(error(IpsCode::BadValue, QLatin1String(tag),
                                   QStringLiteral("sadrži znak „|” koji kod ne dozvoljava")));
            value.remove(u'|');
        }
        if (mandatory || !value.isEmpty())
            fields << QLatin1String(tag) + QLatin1Char(':') + value;
    };
    QString account;
    // An account that accountDigits cannot read goes in as typed, so that checkAccount reports its
    // form. A blank one stays empty and is reported as missing.
    if (!accountBlank(o.payeeAccount))
        account = accountDigits(o.payeeAccount).value_or(o.payeeAccount.trimmed());
    add("R", account, true);
    // The code takes Latin letters only; the forms print the text as typed.
    add("N", toLatin(lines(o.payee).join(kBreak)), true);
    add("I", amountText(o.currency, o.amountHundredths), true);
    // Transliteration comes before the checks, so the 70-character limit applies to the Latin
    // text, where "Њ" counts as two letters.
    add("P", toLatin(lines(o.payer).join(kBreak)), false);
    add("SF", o.paymentCode.trimmed(), true);
    add("S", toLatin(lines(o.purpose).join(QLatin1Char(' '))), false);
    const QString reference = toLatin(referenceForCode(o.payeeModel, o.payeeReference));
    // With no reference the whole field is left out, even when a model is given; a model alone
    // would break the RO rule.
    if (!reference.isEmpty()) {
        const QString model = o.payeeModel.trimmed();
        add("RO", (model.isEmpty() ? QStringLiteral("00") : model) + reference, false);
    }

    IpsResult r;
    r.text = fields.join(QLatin1Char('|'));
    r.errors = std::move(errors);
    // The errors found by add come first, then those of the finished string. The bars are already
    // gone from the values, so ipsErrors cannot report them a second time.
    for (IpsError& e : ipsErrors(r.text))
        r.errors.push_back(std::move(e));
    // The size is tested only for a string that is otherwise valid. It is counted in UTF-8 bytes,
    // where "č" takes two, so a text within its character limits can still be too long; exactly
    // kIpsMaxBytes still fits.
    if (r.ok() && r.text.toUtf8().size() > kIpsMaxBytes)
        r.errors.push_back(
            error(IpsCode::OwnLimit, {}, QStringLiteral("kod bi bio prevelik za QR verziju 13")));
    return r;
}

} // namespace payments

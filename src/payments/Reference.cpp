/*
 * Computes and checks the control digits of payment references. The model-97 functions rest on
 * mod97: model97Control derives the two digits from a body, model97Valid tests them, and the two
 * functions returning text write them into what the user typed. Model 11 is checked group by group
 * with its own weighted sum. Nothing is kept between calls, and text that cannot be computed gives
 * -1, nullopt or false.
 */
#include "payments/Reference.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace payments {

int mod97(const QString& text) {
    if (text.isEmpty())
        return -1;
    int r = 0;
    for (QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        if (u >= u'0' && u <= u'9') {
            // Reducing at each character keeps r below 97, so text of any length cannot overflow
            // the int.
            r = (r * 10 + (u - u'0')) % 97;
        } else if (u >= u'A' && u <= u'Z') {
            // A letter adds two digits, hence the factor 100: "1A" goes from 1 to 110, which
            // leaves 13.
            r = (r * 100 + (u - u'A' + 10)) % 97;
        } else {
            return -1;
        }
    }
    return r;
}

// The two zeros hold the place of the control number. For body "1", "100" leaves 3 and the control
// is 95; "195" then leaves 1. The result lies between 2 and 98. An empty body needs its own test,
// because "00" alone leaves a valid 0.
std::optional<int> model97Control(const QString& body) {
    const int r = mod97(body + QStringLiteral("00"));
    if (body.isEmpty() || r < 0)
        return std::nullopt;
    return 98 - r;
}

// Expects separators already removed: a dash or space in the body makes mod97 return -1, and so
// the reference invalid.
bool model97Valid(const QString& reference) {
    if (reference.size() < 3)
        return false;
    const QString control = reference.left(2);
    if (!control[0].isDigit() || !control[1].isDigit())
        return false;
    // The body followed by the control number leaves 1, as an account does.
    return mod97(reference.mid(2) + control) == 1;
}

std::optional<QString> model97Corrected(const QString& reference) {
    // Where the two control digits sit among the separators the user typed.
    std::vector<qsizetype> positions;
    QString plain;
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const QChar c = reference[i];
        if (c.isSpace() || c == u'-')
            continue;
        // positions[k] is the index in `reference` of plain[k], so the new digits can be put back
        // in place: "00-1" becomes "95-1".
        positions.push_back(i);
        plain += c;
    }
    if (plain.size() < 3 || !plain[0].isDigit() || !plain[1].isDigit())
        return std::nullopt;
    const std::optional<int> control = model97Control(plain.mid(2));
    if (!control)
        return std::nullopt;
    QString out = reference;
    const QString digits = QStringLiteral("%1").arg(*control, 2, 10, QLatin1Char('0'));
    out[positions[0]] = digits[0];
    out[positions[1]] = digits[1];
    return out;
}

// The control is computed without separators but put before the text as typed: "1-2" counts as
// "12", calls for 62 and becomes "621-2".
std::optional<QString> model97WithControl(const QString& typed) {
    const QString text = typed.trimmed();
    const QString plain = referenceForCode(QStringLiteral("97"), text);
    if (model97Valid(plain))
        return std::nullopt;
    const std::optional<int> control = model97Control(plain);
    if (!control)
        return std::nullopt;
    return QStringLiteral("%1").arg(*control, 2, 10, QLatin1Char('0')) + text;
}

namespace {

// The mod-11 control digit of a group of digits.
int mod11Control(QStringView digits) {
    // For "12" the sum is 2*2 + 1*3 = 7 and the control 4, so the group "124" is right.
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, ++weight)
        sum += (digits[i].unicode() - u'0') * weight;
    const int control = 11 - sum % 11;
    return control >= 10 ? 0 : control;
}

} // namespace

bool model11Valid(const QString& reference) {
    const QStringList groups = reference.trimmed().split(u'-');
    if (groups.size() > 3)
        return false;
    // Empty text splits into one empty group, which is refused here.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QString& part = groups[g];
        if (part.isEmpty() ||
            !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        if (g < 2) {
            if (part.size() < 2)
                return false;
            const QStringView body = QStringView(part).left(part.size() - 1);
            if (mod11Control(body) != part.back().unicode() - u'0')
                return false;
        }
    }
    return true;
}

// Under other models the dashes stay, as they do between the groups of model 11.
QString referenceForCode(const QString& model, const QString& reference) {
    QString out;
    const bool model97 = model.trimmed() == QLatin1String("97");
    for (QChar c : reference)
        if (!c.isSpace() && !(model97 && c == u'-'))
            out += c;
    return out;
}

} // namespace payments

/*
 * Brings written account numbers to one 18-digit form and computes or checks their mod 97 control;
 * accountControlValid expects that form, so text goes through accountDigits first.
 */
#include "payments/Account.h"

#include "payments/Reference.h"

#include <QStringList>

namespace payments {
namespace {

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

} // namespace

std::optional<QString> accountDigits(const QString& written) {
    const QString text = written.trimmed();
    if (text.size() == 18 && allDigits(text))
        return text;
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[0].size() != 3 || parts[2].size() != 2 || parts[1].isEmpty() ||
        parts[1].size() > 13)
        return std::nullopt;
    for (const QString& p : parts)
        if (!allDigits(p))
            return std::nullopt;
    // "123-45-67" becomes 123, 0000000000045 and 67, 18 digits in all.
    return parts[0] + parts[1].rightJustified(13, QLatin1Char('0')) + parts[2];
}

bool accountControlValid(const QString& digits) {
    return digits.size() == 18 && allDigits(digits) && mod97(digits) == 1;
}

// The remainder with 00 appended, taken from 98, leaves the whole number at 1 mod 97; results run
// from 2 to 98, so one below 10 needs a leading zero to fill two digits.
int accountControl(const QString& first16) {
    return 98 - mod97(first16 + QStringLiteral("00"));
}

bool accountBlank(const QString& written) {
    for (QChar c : written)
        if (c != u'0' && c != u'-' && !c.isSpace())
            return false;
    return true;
}

} // namespace payments

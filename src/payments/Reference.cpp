#include "payments/Reference.h"

namespace payments {

int mod97(const QString& text) {
    if (text.isEmpty())
        return -1;
    int r = 0;
    for (QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        if (u >= u'0' && u <= u'9') {
            r = (r * 10 + (u - u'0')) % 97;
        } else if (u >= u'A' && u <= u'Z') {
            r = (r * 100 + (u - u'A' + 10)) % 97;
        } else {
            return -1;
        }
    }
    return r;
}

std::optional<int> model97Control(const QString& body) {
    const int r = mod97(body + QStringLiteral("00"));
    if (body.isEmpty() || r < 0)
        return std::nullopt;
    return 98 - r;
}

bool model97Valid(const QString& reference) {
    if (reference.size() < 3)
        return false;
    const QString control = reference.left(2);
    if (!control[0].isDigit() || !control[1].isDigit())
        return false;
    // The body followed by the control number leaves 1, as an account does.
    return mod97(reference.mid(2) + control) == 1;
}

QString referenceForCode(const QString& model, const QString& reference) {
    QString out;
    const bool model97 = model.trimmed() == QLatin1String("97");
    for (QChar c : reference)
        if (!c.isSpace() && !(model97 && c == u'-'))
            out += c;
    return out;
}

} // namespace payments

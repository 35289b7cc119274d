/*
 * Turns a report value into printed text, steered by a format packed into one int plus a mask
 * string. inlineFormat builds such a pair from the text of a memo; formatValue unpacks it, chooses
 * a mask by kind and sub-format, and renders the value through the number, date or boolean helper.
 * Sub-formats 0 to 3 select built-in masks, while kCustom means the mask is carried in formatStr.
 */
#include "report/DisplayFormat.h"

#include "report/ReportError.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace report {
namespace {

enum Kind { Text = 0, Number = 1, Date = 2, Time = 3, Boolean = 4 };
constexpr int kCustom = 4;

const QString kBlank = QStringLiteral(" ");

// Packs the fields that formatValue shifts out again: make(Number, 1, 2) gives 0x0101022E, where
// 2E is the '.' separator. Nothing is masked here, so each part must fit its own bits.
int make(int kind, int sub, int decimals = 0) {
    return kind << 24 | sub << 16 | decimals << 8 | '.';
}

QString numberMask(int sub, int decimals, const QString& custom) {
    const QString zeros =
        decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString();
    switch (sub) {
    case 0:
        return QStringLiteral("0.##");
    case 1:
        return QStringLiteral("0") + zeros;
    case 2:
        return QStringLiteral("#,##0.##");
    case 3:
        return QStringLiteral("#,##0") + zeros;
    default:
        return custom;
    }
}

QString dateText(const DateTime& dt, const QString& mask) {
    return QString::fromStdString(
        text::formatDateTime(mask.toStdString(), dt.date, dt.hour, dt.minute, dt.second));
}

// The pair holds the false text first, so "Ne;Da" prints Da for true. A custom pair without a
// semicolon prints nothing for true, because value() gives an empty string past the end of the
// list.
QString booleanText(const Value& v, int sub, const QString& custom) {
    static const std::array<const char*, 4> pairs{"0;1", "Ne;Da", "_;x", "False;True"};
    const QString pair =
        sub < kCustom && sub >= 0 ? QLatin1String(pairs[static_cast<std::size_t>(sub)]) : custom;
    const QStringList parts = pair.split(QLatin1Char(';'));
    const bool truth = v.isTrue();
    return truth ? parts.value(1) : parts.value(0);
}

} // namespace

DisplayFormat inlineFormat(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        throw ReportError(QStringLiteral("Prazan format prikaza"));
    const QChar k = s[0].toUpper();
    if (k.isDigit() || k == QLatin1Char('N')) {
        // A leading digit already belongs to the mask and stays; a leading N is only the kind
        // letter and is dropped.
        const QString body = k.isDigit() ? s : s.mid(1);
        // N<digits><sep><digits>: fixed decimals; anything else is a FormatFloat mask.
        static const QRegularExpression fixed(QStringLiteral("^\\d+[.,-](\\d+)$"));
        const auto m = fixed.match(body);
        // N10.2 captures 2 and ends up as the mask 0.00; the digits before the separator are not
        // used.
        if (m.hasMatch())
            return {make(Number, 1, std::min(m.captured(1).toInt(), 18)), QString()};
        return {make(Number, kCustom), body};
    }
    if (k == QLatin1Char('D'))
        return {make(Date, kCustom), s.mid(1)};
    if (k == QLatin1Char('T'))
        return {make(Time, kCustom), s.mid(1)};
    if (k == QLatin1Char('B'))
        return {make(Boolean, kCustom), s.mid(1)};
    throw ReportError(QStringLiteral("Nepoznat format prikaza \"%1\"").arg(text));
}

QString formatValue(const Value& value, const DisplayFormat& f, bool hideZeros) {
    if (value.isNull() || (value.isText() && value.toText().isEmpty()))
        return kBlank;
    if (hideZeros && value.isNumber() && value.toDouble() == 0)
        return kBlank;
    // The default 558 is 2 * 256 + 46, so it unpacks to kind 0, sub-format 0 and two decimals, and
    // prints as plain text.
    const int kind = (f.format >> 24) & 0x0F;
    const int sub = (f.format >> 16) & 0xFF;
    const int decimals = std::min((f.format >> 8) & 0xFF, 18);
    switch (kind) {
    case Number: {
        Value n = value;
        // Text that reads as a number is formatted like one; other text is printed unchanged.
        if (value.isText()) {
            auto parsed = Value::numberFromText(value.toText());
            if (!parsed)
                return value.toText();
            n = *parsed;
        }
        if (!n.isNumber())
            return value.toText();
        return formatNumber(numberMask(sub, decimals, f.formatStr), n);
    }
    case Date: {
        auto dt = value.toDateTime();
        // A numeric zero that is no date prints as an empty string instead of "0".
        if (!dt)
            return value.isNumber() && value.toDouble() == 0 ? QString() : value.toText();
        static const std::array<const char*, 4> masks{"dd.mm.yy", "dd.mm.yyyy", "d mmm yyyy",
                                                      "d mmmm yyyy"};
        // The mask with 0xFF keeps sub from being negative, so this one test keeps the index
        // inside the table.
        return dateText(*dt, sub < kCustom ? QLatin1String(masks[static_cast<std::size_t>(sub)])
                                           : f.formatStr);
    }
    case Time: {
        auto dt = value.toDateTime();
        if (!dt)
            return value.toText();
        static const std::array<const char*, 4> masks{"hh:nn:ss", "h:nn:ss", "hh:nn", "h:nn"};
        return dateText(*dt, sub < kCustom ? QLatin1String(masks[static_cast<std::size_t>(sub)])
                                           : f.formatStr);
    }
    case Boolean:
        return booleanText(value, sub, f.formatStr);
    default:
        return value.toText();
    }
}

} // namespace report

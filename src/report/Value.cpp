/*
 * Converts, computes and compares values held in a variant. Arithmetic first turns each operand
 * into something numeric, then tries 64-bit integer work on scaled decimals, and falls back to
 * double when an operand is not exact or the result overflows. Comparison uses the same exact
 * subtraction for numeric pairs and compares text otherwise. Text becomes a number in one place,
 * numberFromText, so arithmetic, truth tests and comparison agree on what counts as a number.
 */
#include "report/Value.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace report {
namespace {

using text::Decimal;

// Day zero of the templates' date numbers; a date used as a number counts days from it.
constexpr std::chrono::sys_days kDayZero{std::chrono::year{1899} / 12 / 30};

// 1900-01-01 gives 2, and dates before day zero give negative numbers.
double dateSerial(text::Date d) {
    return static_cast<double>((std::chrono::sys_days{d} - kDayZero).count());
}

// An integer counts as a decimal of scale 0. Booleans, dates and doubles are not exact, so any sum
// with one of them is computed in double.
std::optional<Decimal> exact(const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v.storage()))
        return Decimal{*i, 0};
    if (const auto* d = std::get_if<Decimal>(&v.storage()))
        return *d;
    return std::nullopt;
}

// Raises the scale by multiplying the units by ten for each step: 1.5 (units 15, scale 1) at scale
// 3 becomes units 1500. The target must not be below d.scale, which callers ensure by passing the
// larger of two scales. Overflow gives nullopt.
std::optional<Decimal> rescale(Decimal d, int scale) {
    std::int64_t u = d.units;
    for (int s = d.scale; s < scale; ++s) {
        if (__builtin_mul_overflow(u, std::int64_t{10}, &u))
            return std::nullopt;
    }
    return Decimal{u, scale};
}

// Exact add/subtract when both sides are exact and nothing overflows.
std::optional<Value> exactSum(const Value& a, const Value& b, bool minus) {
    auto x = exact(a);
    auto y = exact(b);
    if (!x || !y)
        return std::nullopt;
    // Both sides are brought to the finer scale before the units are combined: 1.5 + 0.25 becomes
    // 150 + 25 = 175 at scale 2, which is 1.75.
    const int scale = std::max(x->scale, y->scale);
    auto xs = rescale(*x, scale);
    auto ys = rescale(*y, scale);
    std::int64_t r = 0;
    if (!xs || !ys)
        return std::nullopt;
    if (minus ? __builtin_sub_overflow(xs->units, ys->units, &r)
              : __builtin_add_overflow(xs->units, ys->units, &r))
        return std::nullopt;
    // A result without decimal places is stored as an integer, so integer sums stay integers.
    if (scale == 0)
        return Value(r);
    return Value(Decimal{r, scale});
}

Value numericOperand(const Value& v) {
    if (v.isText()) {
        if (auto n = Value::numberFromText(std::get<QString>(v.storage())))
            return *n;
        return Value(0);
    }
    if (v.isNull())
        return Value(0);
    return v;
}

} // namespace

bool Value::isNumber() const {
    return std::holds_alternative<std::int64_t>(m_v) || std::holds_alternative<Decimal>(m_v) ||
           std::holds_alternative<double>(m_v);
}

bool Value::isDateLike() const {
    return std::holds_alternative<text::Date>(m_v) || std::holds_alternative<DateTime>(m_v);
}

std::optional<DateTime> Value::toDateTime() const {
    if (const auto* d = std::get_if<text::Date>(&m_v))
        return DateTime{*d};
    if (const auto* dt = std::get_if<DateTime>(&m_v))
        return *dt;
    return std::nullopt;
}

double Value::toDouble() const {
    // std::visit needs an overload for each alternative of Storage, so a type added there needs
    // one here and in toText.
    struct V {
        double operator()(std::monostate) const { return 0; }
        double operator()(bool b) const { return b ? 1 : 0; }
        double operator()(std::int64_t i) const { return static_cast<double>(i); }
        double operator()(Decimal d) const {
            return static_cast<double>(d.units) / std::pow(10.0, d.scale);
        }
        double operator()(double d) const { return d; }
        // numberFromText gives an integer, decimal or double, never text, so this recursion ends
        // after one step.
        double operator()(const QString& s) const {
            auto n = numberFromText(s);
            return n ? n->toDouble() : 0;
        }
        double operator()(text::Date d) const { return dateSerial(d); }
        // The time is added as a fraction of a day: 06:00:00 is 21600 / 86400 = 0.25.
        double operator()(const DateTime& d) const {
            return dateSerial(d.date) + (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
        }
        double operator()(const Bytes&) const { return 0; }
    };
    return std::visit(V{}, m_v);
}

bool Value::isTrue() const {
    if (const auto* b = std::get_if<bool>(&m_v))
        return *b;
    // "TRUE" and "2" are true, while "0.0" and "yes" are false.
    if (isText())
        return std::get<QString>(m_v).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               toDouble() != 0;
    return toDouble() != 0;
}

QString Value::toText() const {
    const auto& fs = text::formatSettings();
    struct V {
        const text::FormatSettings& fs;
        QString operator()(std::monostate) const { return {}; }
        QString operator()(bool b) const {
            return b ? QStringLiteral("True") : QStringLiteral("False");
        }
        QString operator()(std::int64_t i) const { return QString::number(i); }
        QString operator()(Decimal d) const {
            return QString::fromStdString(text::decimalToText(d, fs));
        }
        QString operator()(double d) const {
            // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3.
            QString s = QString::number(d, 'g', 15);
            s.replace(QLatin1Char('.'), QLatin1Char(fs.decimalSeparator));
            return s;
        }
        QString operator()(const QString& s) const { return s; }
        QString operator()(text::Date d) const {
            return QString::fromStdString(text::formatDate(d, fs));
        }
        QString operator()(const DateTime& d) const {
            return QString::fromStdString(
                text::formatDate(d.date, fs) + ' ' +
                text::formatDateTime("hh:nn:ss", d.date, d.hour, d.minute, d.second, fs));
        }
        QString operator()(const Bytes&) const { return {}; } // not text
    };
    return std::visit(V{fs}, m_v);
}

// Tries the most exact form first: integer, then decimal, then double. An integer too large for 64
// bits has no dot and so ends up as a double.
std::optional<Value> Value::numberFromText(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 40)
        return std::nullopt;
    // A comma counts as the decimal point, so "1,50" reads like "1.50".
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return Value(std::int64_t{i});
    // Keep the scale the text has, so "1.50" stays an exact decimal.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // Digits after the first dot: in "1.50" the length is 4 and the dot is at 1, so the scale is
    // 2. More than 9 digits go to double.
    const auto scale = dot < 0 ? 0 : static_cast<int>(t.size() - dot - 1);
    if (dot >= 0 && scale <= 9) {
        if (auto d = text::parseDecimal(t.toStdString(), scale, text::FormatSettings{}))
            return Value(*d);
    }
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d))
        return Value(d);
    return std::nullopt;
}

// A date plus 1 gives the day number as a double, not a date.
Value add(const Value& a, const Value& b) {
    if (auto r = exactSum(numericOperand(a), numericOperand(b), false))
        return *r;
    return Value(numericOperand(a).toDouble() + numericOperand(b).toDouble());
}

Value subtract(const Value& a, const Value& b) {
    if (auto r = exactSum(numericOperand(a), numericOperand(b), true))
        return *r;
    return Value(numericOperand(a).toDouble() - numericOperand(b).toDouble());
}

Value multiply(const Value& a, const Value& b) {
    const Value x = numericOperand(a);
    const Value y = numericOperand(b);
    auto ex = exact(x);
    auto ey = exact(y);
    std::int64_t r = 0;
    // Scales add up when units multiply: 1.50 * 2.25 is 150 * 225 = 33750 at scale 4, or 3.3750. A
    // combined scale above 18 or an overflow falls through to double.
    if (ex && ey && ex->scale + ey->scale <= 18 &&
        !__builtin_mul_overflow(ex->units, ey->units, &r))
        return ex->scale + ey->scale == 0 ? Value(r) : Value(Decimal{r, ex->scale + ey->scale});
    return Value(x.toDouble() * y.toDouble());
}

// The quotient is a double even when it comes out whole. A divisor that is null or unreadable text
// counts as zero and so gives 0.
Value divide(const Value& a, const Value& b) {
    const double d = numericOperand(b).toDouble();
    if (d == 0)
        return Value(0);
    return Value(numericOperand(a).toDouble() / d);
}

// Going through subtract brings its overflow handling: negating the smallest 64-bit integer gives
// a double.
Value negate(const Value& a) {
    return subtract(Value(0), a);
}

// Differs from operator==, which also compares the stored type: integer 1 and double 1.0 are equal
// here but not there.
int compare(const Value& a, const Value& b) {
    auto sign = [](auto x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); };
    if (a.isNull() && b.isNull())
        return 0;
    const bool aNum = a.isNumber() || a.isBool() || a.isDateLike();
    const bool bNum = b.isNumber() || b.isBool() || b.isDateLike();
    // Null counts as 0 against a number, boolean or date, but against text it falls through to the
    // text comparison.
    if ((aNum || a.isNull()) && (bNum || b.isNull())) {
        // The exact difference keeps large integers and decimals apart where doubles would round
        // them to the same value.
        if (auto d = exactSum(numericOperand(a), numericOperand(b), true))
            return sign(d->toDouble());
        return sign(numericOperand(a).toDouble() - numericOperand(b).toDouble());
    }
    // The text side is replaced by its number, so the repeated call ends in the numeric branch.
    // Number 10 against text "9" gives 1, while two texts "10" and "9" are compared as text and
    // give -1.
    if (aNum && b.isText() && Value::numberFromText(std::get<QString>(b.storage())))
        return compare(a, *Value::numberFromText(std::get<QString>(b.storage())));
    if (bNum && a.isText() && Value::numberFromText(std::get<QString>(a.storage())))
        return compare(*Value::numberFromText(std::get<QString>(a.storage())), b);
    return sign(a.toText().compare(b.toText()));
}

QString formatNumber(const QString& mask, const Value& v) {
    const std::string m = mask.toStdString();
    if (const auto* d = std::get_if<text::Decimal>(&v.storage()))
        return QString::fromStdString(text::formatFloat(m, *d));
    if (const auto* i = std::get_if<std::int64_t>(&v.storage()))
        return QString::fromStdString(text::formatFloat(m, text::Decimal{*i, 0}));
    return QString::fromStdString(text::formatFloat(m, v.toDouble()));
}

} // namespace report

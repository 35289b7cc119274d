#pragma once
// A typed value as data sets deliver it and expressions compute it.

#include "text/Formats.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace report {

struct DateTime {
    text::Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The content of a binary field (a picture, say), as the data set delivers it.
struct Bytes {
    QByteArray data;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

// Null, boolean, integer, exact decimal, double, text, date, date-time or bytes.
// Amounts stay exact decimals through sums; mixing with a double gives a double.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, text::Decimal, double, QString,
                                 text::Date, DateTime, Bytes>;

    Value() = default;
    Value(bool b) : m_v(b) {}
    Value(std::int64_t i) : m_v(i) {}
    Value(int i) : m_v(std::int64_t{i}) {}
    Value(text::Decimal d) : m_v(d) {}
    Value(double d) : m_v(d) {}
    Value(QString s) : m_v(std::move(s)) {}
    Value(text::Date d) : m_v(d) {}
    Value(DateTime d) : m_v(d) {}
    Value(Bytes b) : m_v(std::move(b)) {}

    const Storage& storage() const { return m_v; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isBool() const { return std::holds_alternative<bool>(m_v); }
    // Integer, decimal or double (not a boolean, not text).
    bool isNumber() const;
    bool isDateLike() const;

    double toDouble() const;
    // A date (at midnight) or date-time as a date-time; nullopt for anything else.
    std::optional<DateTime> toDateTime() const;
    // Numbers compare to zero; text parses as a number; booleans as themselves.
    bool isTrue() const;
    // Plain conversion with the process-wide separators and short date format.
    QString toText() const;

    // Numeric value of a number or of text that reads as one; nullopt otherwise.
    static std::optional<Value> numberFromText(const QString& text);

    friend bool operator==(const Value&, const Value&) = default;

private:
    Storage m_v;
};

// A number under a FormatFloat mask ("#,##0.00"), exact for decimals and integers.
QString formatNumber(const QString& mask, const Value& v);

// Arithmetic with exact decimals where both sides are exact. Division by zero gives 0.
Value add(const Value& a, const Value& b);
Value subtract(const Value& a, const Value& b);
Value multiply(const Value& a, const Value& b);
Value divide(const Value& a, const Value& b);
Value negate(const Value& a);
// -1, 0 or 1; numbers numerically, dates by date, everything else as text.
int compare(const Value& a, const Value& b);

} // namespace report

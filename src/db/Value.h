#pragma once
// Typed column values at the data-layer boundary.

#include "text/Formats.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

namespace db {

using Decimal = text::Decimal;
using Date = std::chrono::year_month_day;

struct Timestamp {
    Date date;
    std::uint32_t fractions = 0; // 1/10000 s since midnight, as the server counts
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

struct Time {
    std::uint32_t fractions = 0;
    friend bool operator==(const Time&, const Time&) = default;
};

enum class FieldType { Integer, Numeric, Float, Text, Date, Time, Timestamp, Boolean, Blob };

// Null is std::monostate. Integers of any width are int64; NUMERIC/DECIMAL columns with a
// scale are Decimal; text is UTF-8 bytes, unchanged.
using Value = std::variant<std::monostate, std::int64_t, Decimal, double, std::string, Date, Time,
                           Timestamp, bool>;

inline bool isNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// Text form of a value under the process-wide formats, as a field renders it: integers in
// decimal, amounts without grouping ("1234.5"), dates in the short date format, null empty.
std::string valueToText(const Value& v);

} // namespace db

/*
 * Renders a column value as text by choosing a form for the type the variant holds. Dates,
 * decimals and floats go through the process-wide formats, while times have a fixed form.
 */
#include "db/Value.h"

#include <cstdio>

namespace db {

namespace {

// Anything below a second is dropped: 37235000 gives 3723 seconds and "01:02:03".
std::string timeText(std::uint32_t fractions) {
    unsigned seconds = fractions / 10000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}

} // namespace

std::string valueToText(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // The last branch takes whatever is not named before it, today only bool. A type added
            // to Value needs its own branch, or it would be tested as a truth value.
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<T, Decimal>)
                return text::decimalToText(x);
            else if constexpr (std::is_same_v<T, double>)
                return text::formatFloat("0.###############", x);
            else if constexpr (std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, Date>)
                return text::formatDate(x);
            else if constexpr (std::is_same_v<T, Time>)
                return timeText(x.fractions);
            else if constexpr (std::is_same_v<T, Timestamp>)
                return text::formatDate(x.date) + " " + timeText(x.fractions);
            else
                return x ? "True" : "False";
        },
        v);
}

} // namespace db

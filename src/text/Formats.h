#pragma once
// Process-wide number and date formats, and the exact formatting routines that use them.
// Set once at start-up; every display, entry and print of an amount or a date goes
// through here so the grid, the bound fields, the print file and reports agree.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

struct FormatSettings {
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    char dateSeparator = '/';
    // Pattern letters: d, dd, m, mm, yy, yyyy; '/' stands for dateSeparator.
    std::string shortDateFormat = "mm/dd/yyyy";
};

// The one process-wide instance (user-interface thread only).
FormatSettings& formatSettings();

// Sets the program's four formats, in this order: decimal separator ".", thousands
// separator ",", date separator ".", short date format "dd.mm.yyyy".
void useProgramFormats();

// An exact decimal: units / 10^scale. Amounts are never held as a double.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// Number patterns as templates and the window write them ("#,##0.00", "###,###,##0.00", "0.000",
// "#.##", ";" sections for negative and zero, quoted literals). Rounds half away from zero,
// exactly.
std::string formatFloat(std::string_view pattern, Decimal value,
                        const FormatSettings& fs = formatSettings());
std::string formatFloat(std::string_view pattern, double value,
                        const FormatSettings& fs = formatSettings());

// Plain text of a decimal as a field renders it: no grouping, trailing fractional
// zeros dropped ("1234.5", "0", "-12").
std::string decimalToText(Decimal value, const FormatSettings& fs = formatSettings());
// Parses "-1234.56" (the decimal separator of the settings; '.' is accepted too) into a
// decimal of the given scale. Returns nullopt for anything else or more fractional
// digits than the scale holds.
std::optional<Decimal> parseDecimal(std::string_view text, int scale,
                                    const FormatSettings& fs = formatSettings());

// An amount written the Serbian way, with a decimal comma: "4512,37", "-4.512,37" (points
// between groups of three). Nullopt for anything else: a text without the comma, more
// fractional digits than the scale holds, and "1,234" (a comma before three digits and no
// point before it), which may as well be a thousands separator.
std::optional<Decimal> parseDecimalComma(std::string_view text, int scale);

using Date = std::chrono::year_month_day;

// Date in the short date format ("dd.mm.yyyy" once start-up has run).
std::string formatDate(Date d, const FormatSettings& fs = formatSettings());
// Date and time patterns: d dd ddd? m mm yy yyyy h hh n nn s ss, '/' ':' and quotes.
std::string formatDateTime(std::string_view pattern, Date d, int hour = 0, int minute = 0,
                           int second = 0, const FormatSettings& fs = formatSettings());
// Parses a date in the order of the short date format, with the date separator; day and
// month may have one or two digits, the year two or four. Nullopt when not a real date.
std::optional<Date> parseDate(std::string_view text, const FormatSettings& fs = formatSettings());

} // namespace text

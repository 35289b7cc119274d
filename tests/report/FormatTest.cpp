/*
 * Checks the exact text formatValue gives for a value. One test builds DisplayFormat from a
 * numeric code and a format string, the other gets it from inlineFormat, which parses a short
 * text. Both run tables of cases with non-fatal checks, so one mismatch doesn't hide the rows
 * after it.
 */
#include "LrfBuilder.h"
#include "report/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace report;
using namespace std::chrono;

TEST(DisplayFormats, DecodedFormatValues) {
    // The order here is the column order of each expected array: zero, the decimal 15 with one
    // decimal place (1.5), a negative double, a date and an empty value. The empty value comes out
    // as one space in every row.
    const Value values[] = {Value(0), Value(text::Decimal{15, 1}), Value(-1234.5),
                            Value(text::Date{year{2024}, month{1}, day{2}}), Value()};
    const struct {
        int format;
        const char* formatStr;
        // Affects the zero only: the same code 16843308 gives "0.00" without it and a single space
        // with it.
        bool hideZeros;
        std::array<const char*, 5> expected;
    } cases[] = {
        {558, "", false, {"0", "1.5", "-1234.5", "02.01.2024", " "}},
        {556, "", true, {" ", "1.5", "-1234.5", "02.01.2024", " "}},
        {16777772, "", false, {"0", "1.5", "-1234.5", "02.01.2024", " "}},
        {16843308, "", false, {"0.00", "1.50", "-1234.50", "02.01.2024", " "}},
        {16843308, "", true, {" ", "1.50", "-1234.50", "02.01.2024", " "}},
        {16974380, "", false, {"0.00", "1.50", "-1,234.50", "02.01.2024", " "}},
        {16974892, "", false, {"0.0000", "1.5000", "-1,234.5000", "02.01.2024", " "}},
        {17039918,
         "#,##0.00 'din'",
         false,
         {"0.00 din", "1.50 din", "-1,234.50 din", "02.01.2024", " "}},
        {33554476, "", false, {"", "1.5", "-1234.5", "02.01.24", " "}},
        {33619968, "", false, {"", "1.5", "-1234.5", "02.01.2024", " "}},
        {(2 << 24) | (4 << 16), "yyyy/mm/dd", false, {"", "1.5", "-1234.5", "2024.01.02", " "}},
        {(4 << 24) | (1 << 16), "", false, {"Ne", "Da", "Da", "Da", " "}},
        {(4 << 24) | (4 << 16), "nije;jeste", false, {"nije", "jeste", "jeste", "jeste", " "}},
    };
    for (const auto& c : cases) {
        const DisplayFormat f{c.format, QString::fromUtf8(c.formatStr)};
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(formatValue(values[i], f, c.hideZeros), QString::fromUtf8(c.expected[i]))
                << "format " << c.format << " value " << i;
    }
}

TEST(DisplayFormats, InlineFormats) {
    // This is -1234.50, so a format without decimals has to round an exact half, and the expected
    // -1235 means away from zero.
    const Value amount(text::Decimal{-123450, 2});
    // N<digits><separator><digits>: the digits after the separator count the decimals.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"N#,##0.00", "-1,234.50"}, {"N1.0", "-1235"}, {"N10,3", "-1234.500"}, {"N0", "-1235"},
        {"10.1", "-1234.5"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(formatValue(amount, inlineFormat(QLatin1String(format)), false),
                  QLatin1String(expected))
            << format;
    // The leading D selects a date and the rest, dd.mm.yyyy, is the pattern.
    EXPECT_EQ(formatValue(Value(text::Date{year{2024}, month{12}, day{31}}),
                          inlineFormat(QStringLiteral("Ddd.mm.yyyy")), false),
              QStringLiteral("31.12.2024"));
    // After the B come the texts for false and true, in that order, so true gives the second.
    EXPECT_EQ(formatValue(Value(true), inlineFormat(QStringLiteral("BNe;Da")), false),
              QStringLiteral("Da"));
}

/*
 * Checks the text forms of numbers and dates in both directions, mostly as tables of an input and
 * its expected result. A Decimal is written as whole units and a scale, so {123450, 2} is 1234.50,
 * and std::nullopt marks a text the parser has to refuse. Formats are passed in as a local
 * FormatSettings, except in the last test, which changes the shared one and puts it back.
 */
#include "text/Formats.h"

#include <gtest/gtest.h>

using namespace text;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

namespace {

FormatSettings programFormats() {
    FormatSettings fs;
    fs.decimalSeparator = '.';
    fs.thousandSeparator = ',';
    fs.dateSeparator = '.';
    fs.shortDateFormat = "dd.mm.yyyy";
    return fs;
}

} // namespace

TEST(Formats, NumbersByPatternRoundHalfAwayFromZeroExactly) {
    const FormatSettings fs = programFormats();
    // The last row has eighteen digits, more than a double holds exactly, so a detour through
    // floating point would show up here. A pattern may have three parts, for positive, negative
    // and zero: -2.50 takes the second and prints "(2.50)".
    const struct {
        const char* pattern;
        Decimal value;
        const char* text;
    } cases[] = {
        {"###,###,##0.00", {123450, 2}, "1,234.50"},
        {"###,###,##0.00", {0, 2}, "0.00"},
        {"###,###,##0.00", {123456789, 2}, "1,234,567.89"},
        {"###,###,##0.00", {-1200, 2}, "-12.00"},
        {"#,##0.00", {5, 3}, "0.01"},   // 0.005 rounds away from zero
        {"#,##0.00", {-5, 3}, "-0.01"}, // and so does -0.005
        {"0.000", {15, 1}, "1.500"},
        {"#.##", {0, 2}, ""},
        {"#,##0.00;(#,##0.00);nula", {-250, 2}, "(2.50)"},
        {"#,##0.00;(#,##0.00);nula", {0, 2}, "nula"},
        {"'Iznos: '0.00", {1, 0}, "Iznos: 1.00"},
        {"#,##0.00", {922337203685477580, 2}, "9,223,372,036,854,775.80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(c.pattern, c.value, fs), c.text) << c.pattern << " " << c.value.units;
}

TEST(Formats, DecimalsAsFieldTextAndBack) {
    const FormatSettings fs = programFormats();
    // Zeros at the end of the decimals are dropped, and the point with them when none remain:
    // 1234.50 gives "1234.5" and -12.00 gives "-12".
    EXPECT_EQ(decimalToText({123450, 2}, fs), "1234.5");
    EXPECT_EQ(decimalToText({0, 2}, fs), "0");
    EXPECT_EQ(decimalToText({-1200, 2}, fs), "-12");
    const struct {
        const char* text;
        std::optional<Decimal> value;
    } parses[] = {
        {"-1234.56", Decimal{-123456, 2}}, {"7", Decimal{700, 2}}, {"0.5", Decimal{50, 2}},
        {"1.234", std::nullopt}, // more decimals than the scale holds
        {"1,234.00", std::nullopt},        {"", std::nullopt},     {"12a", std::nullopt},
    };
    // The value is brought to the scale asked for, so "7" at scale 2 is 700 units. A text with
    // more decimals is refused, not rounded.
    for (const auto& p : parses)
        EXPECT_EQ(parseDecimal(p.text, 2, fs), p.value) << p.text;
}

// The Serbian form takes only what cannot mean anything else.
TEST(Formats, AmountsWithADecimalComma) {
    const struct {
        const char* text;
        std::optional<Decimal> value;
    } parses[] = {
        {"4512,37", Decimal{451237, 2}},
        {"4.512,37", Decimal{451237, 2}},
        {" -1.234.567,8 ", Decimal{-123456780, 2}},
        {"0,05", Decimal{5, 2}},
        {"1,234", std::nullopt},       // may be a thousands separator
        {"1.000", std::nullopt},       // no comma: the program's own form decides
        {"1,000.00", std::nullopt},    // grouped the other way
        {"45.12,30", std::nullopt},    // a group of two
        {"4512.345,00", std::nullopt}, // a group of four after a point
        {"1.234,567", std::nullopt},   // more decimals than the scale holds
        {"12,", std::nullopt},
        {",5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"-,5", std::nullopt},
    };
    for (const auto& p : parses)
        EXPECT_EQ(parseDecimalComma(p.text, 2), p.value) << p.text;
}

TEST(Formats, DatesInTheShortFormatAndBack) {
    const FormatSettings fs = programFormats();
    const Date fifthOfJanuary{year(2016), month(1), day(5)};
    EXPECT_EQ(formatDate(fifthOfJanuary, fs), "05.01.2016");
    // The slash stands for the date separator, here a point, and nn for the minutes, since mm is
    // the month: hour 7 and minute 3 give "07:03".
    EXPECT_EQ(formatDateTime("d/m/yy hh:nn", fifthOfJanuary, 7, 3, 0, fs), "5.1.16 07:03");
    const struct {
        const char* text;
        std::optional<Date> value;
    } parses[] = {
        {"05.01.2016", fifthOfJanuary},
        {"5.1.2016", fifthOfJanuary},
        {"29.02.2024", Date{year(2024), month(2), day(29)}},
        {"29.02.2023", std::nullopt}, // not a real date
        {"2016-01-05", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& p : parses)
        EXPECT_EQ(parseDate(p.text, fs), p.value) << p.text;
}

TEST(Formats, TheProgramFormatsReplaceTheDefaults) {
    // A reference to the settings the whole process shares, so the last line's assignment restores
    // them for later tests. The checks between are EXPECT, which lets the test reach that line
    // after a failure.
    FormatSettings& fs = formatSettings();
    const FormatSettings saved = fs;
    useProgramFormats();
    EXPECT_EQ(fs.decimalSeparator, '.');
    EXPECT_EQ(fs.thousandSeparator, ',');
    EXPECT_EQ(fs.dateSeparator, '.');
    EXPECT_EQ(fs.shortDateFormat, "dd.mm.yyyy");
    fs = saved;
}

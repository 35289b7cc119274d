/*
 * Formats and parses decimals and dates, decimals by integer arithmetic on scaled units. A number
 * pattern is split into sections, the value is rounded to the digits of a section, and the section
 * is rendered from a magnitude without sign. Doubles are first turned into a Decimal and then take
 * the same path. Parsing goes the other way and refuses a text instead of rounding or clipping it.
 * The short date format sets both how a date is written and the order in which its parts are read.
 */
#include "text/Formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

namespace text {

FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

// formatDateTime copies the dots of the short date format as literals, while parseDate splits at
// dateSeparator. Both have to be '.' for a formatted date to parse back; changing one alone breaks
// that.
void useProgramFormats() {
    FormatSettings& fs = formatSettings();
    fs.decimalSeparator = '.';
    fs.thousandSeparator = ',';
    fs.dateSeparator = '.';
    fs.shortDateFormat = "dd.mm.yyyy";
}

namespace {

// Wide enough to extend an int64 by 19 more decimal digits (about 9.2e18 times 1e19 is below the
// 1.7e38 limit) and to negate the smallest int64.
__extension__ typedef __int128 Int128;

Int128 pow10(int n) {
    Int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Rescales to `digits` fractional digits, rounding half away from zero.
Int128 rescale(Decimal v, int digits) {
    Int128 u = v.units;
    if (digits >= v.scale)
        return u * pow10(digits - v.scale);
    // Division truncates toward zero and the remainder takes the sign of u, hence the absolute
    // value. Units 12345 at scale 3, cut to two digits: q is 1234, rem is 5, and 5 * 2 >= 10 gives
    // 1235; -12345 gives -1235.
    Int128 div = pow10(v.scale - digits);
    Int128 q = u / div;
    Int128 rem = u % div;
    if (rem < 0)
        rem = -rem;
    if (rem * 2 >= div)
        q += (u < 0) ? -1 : 1;
    return q;
}

// Needs a value of zero or more: the loop ends at once on a negative one and yields an empty text.
// Callers split off the sign first.
std::string digitsOf(Int128 v) {
    if (v == 0)
        return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

// One ';' part of a pattern, taken apart. For "#,##0.0#" minInt is 1, minFrac 1, maxFrac 2, and
// grouping is set.
struct Section {
    std::string prefix, suffix;
    int minInt = 0;  // '0' placeholders before the point
    int minFrac = 0; // '0' placeholders after the point
    int maxFrac = 0; // all placeholders after the point
    bool grouping = false;
    bool hasPlaceholder = false;
};

Section parseSection(std::string_view p) {
    Section s;
    bool afterPoint = false;
    bool seenDigit = false;
    // Literals go to the prefix until the first placeholder or point, then to the suffix, so a
    // literal between placeholders comes out after the number.
    std::string* literal = &s.prefix;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '\'' || c == '"') {
            std::size_t end = p.find(c, i + 1);
            if (end == std::string_view::npos)
                end = p.size();
            literal->append(p.substr(i + 1, end - i - 1));
            i = end;
            continue;
        }
        switch (c) {
        case '0':
        case '#':
            seenDigit = true;
            s.hasPlaceholder = true;
            literal = &s.suffix;
            if (afterPoint) {
                ++s.maxFrac;
                // A '0' also makes the '#' places between it and the point mandatory: ".#0" gives
                // minFrac 2.
                if (c == '0')
                    s.minFrac = s.maxFrac;
            } else if (c == '0') {
                ++s.minInt;
            }
            break;
        case '.':
            if (!afterPoint) {
                afterPoint = true;
                s.hasPlaceholder = true;
                literal = &s.suffix;
            }
            break;
        case ',':
            if (!afterPoint)
                s.grouping = true;
            break;
        default:
            literal->push_back(c);
        }
    }
    (void)seenDigit;
    return s;
}

std::string renderSection(const Section& s, Int128 magnitude, const FormatSettings& fs) {
    // magnitude holds maxFrac fractional digits
    Int128 div = pow10(s.maxFrac);
    std::string intPart = digitsOf(magnitude / div);
    // With no '0' before the point a zero whole part vanishes: under "#.##" 0.5 prints as ".5" and
    // zero as an empty text.
    if (intPart == "0" && s.minInt == 0)
        intPart.clear();
    while (static_cast<int>(intPart.size()) < s.minInt)
        intPart.insert(intPart.begin(), '0');
    // Grouping comes after the zero padding, so padded zeros are grouped too: 12 under "000,000"
    // gives 000,012 when the separator is a comma.
    if (s.grouping && intPart.size() > 3) {
        std::string grouped;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            grouped.push_back(intPart[static_cast<std::size_t>(i)]);
            int left = n - i - 1;
            if (left > 0 && left % 3 == 0)
                grouped.push_back(fs.thousandSeparator);
        }
        intPart = grouped;
    }
    std::string frac;
    if (s.maxFrac > 0) {
        // The remainder loses its leading zeros: 1205 with two fractional digits leaves 5, padded
        // back to "05". Then trailing zeros go, down to minFrac digits.
        frac = digitsOf(magnitude % div);
        while (static_cast<int>(frac.size()) < s.maxFrac)
            frac.insert(frac.begin(), '0');
        while (static_cast<int>(frac.size()) > s.minFrac && frac.back() == '0')
            frac.pop_back();
    }
    std::string out = s.prefix + intPart;
    if (!frac.empty()) {
        out.push_back(fs.decimalSeparator);
        out += frac;
    }
    return out + s.suffix;
}

std::string formatScaled(std::string_view pattern, Decimal value, const FormatSettings& fs) {
    std::array<std::string_view, 3> parts{};
    std::size_t count = 0;
    std::size_t start = 0;
    bool quoted = false;
    char quote = 0;
    // The index runs one past the end so that the last section is closed like the others. A ';'
    // inside quotes does not split, and sections after the third are dropped.
    for (std::size_t i = 0; i <= pattern.size(); ++i) {
        if (i < pattern.size() && (pattern[i] == '\'' || pattern[i] == '"')) {
            if (!quoted) {
                quoted = true;
                quote = pattern[i];
            } else if (pattern[i] == quote) {
                quoted = false;
            }
        }
        if (i == pattern.size() || (!quoted && pattern[i] == ';')) {
            if (count < parts.size())
                parts[count++] = pattern.substr(start, i - start);
            start = i + 1;
        }
    }
    Section pos = parseSection(parts[0]);
    // The sign is judged after rounding by the first section: -0.004 under "0.00" becomes 0, so it
    // prints without a minus and may take the zero section.
    Int128 rounded = rescale(value, pos.maxFrac);
    if (rounded < 0 && count >= 2 && !parts[1].empty()) {
        Section neg = parseSection(parts[1]);
        // Rounded afresh from the original value, because this section may have a different number
        // of fractional digits. No minus is added; the section's own literals show the sign, as in
        // "0.00;(0.00)", which turns -5 into (5.00).
        return renderSection(neg, -rescale(value, neg.maxFrac), fs);
    }
    if (rounded == 0 && count >= 3 && !parts[2].empty())
        return renderSection(parseSection(parts[2]), 0, fs);
    if (!pos.hasPlaceholder && pattern.empty())
        return decimalToText(value, fs);
    std::string body = renderSection(pos, rounded < 0 ? -rounded : rounded, fs);
    return rounded < 0 ? "-" + body : body;
}

} // namespace

std::string formatFloat(std::string_view pattern, Decimal value, const FormatSettings& fs) {
    return formatScaled(pattern, value, fs);
}

std::string formatFloat(std::string_view pattern, double value, const FormatSettings& fs) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    // 15 significant decimals is what a double carries; keep 9 fractional digits
    // so the pattern's own rounding decides the rest.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9f", value);
    Decimal d{};
    auto parsed = parseDecimal(buf, 9, FormatSettings{});
    // Nine fractional digits take 1e9 units per whole, so 9e9 makes 9e18 units, just under the
    // int64 limit of about 9.22e18. From there on the value is rounded to a whole number instead.
    if (!parsed || std::fabs(value) >= 9e9)
        d = Decimal{static_cast<std::int64_t>(std::llround(value)), 0};
    else
        d = *parsed;
    return formatScaled(pattern, d, fs);
}

std::string decimalToText(Decimal value, const FormatSettings& fs) {
    Int128 u = value.units;
    bool negative = u < 0;
    if (negative)
        u = -u;
    Int128 div = pow10(value.scale);
    std::string out = digitsOf(u / div);
    if (value.scale > 0) {
        std::string frac = digitsOf(u % div);
        while (static_cast<int>(frac.size()) < value.scale)
            frac.insert(frac.begin(), '0');
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        if (!frac.empty()) {
            out.push_back(fs.decimalSeparator);
            out += frac;
        }
    }
    return negative && out != "0" ? "-" + out : out;
}

std::optional<Decimal> parseDecimal(std::string_view text, int scale, const FormatSettings& fs) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The magnitude of the most negative value is one more than the largest positive one.
    const Int128 largest = Int128(INT64_MAX) + (negative ? 1 : 0);
    Int128 units = 0;
    int fracDigits = -1;
    bool anyDigit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (fracDigits >= 0) {
                // Even a zero too many is refused: "1.50" does not fit scale 1.
                if (fracDigits == scale)
                    return std::nullopt;
                ++fracDigits;
            }
            units = units * 10 + (c - '0');
            // Checked after each digit, so units stays far below the 128-bit limit however long
            // the text is.
            if (units > largest)
                return std::nullopt;
        } else if ((c == fs.decimalSeparator || c == '.') && fracDigits < 0) {
            fracDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Fills up to the full scale: "12.3" at scale 2 has units 123 and becomes 1230. The limit is
    // tested again because this step can pass it.
    units *= pow10(scale - std::max(fracDigits, 0));
    if (units > largest)
        return std::nullopt;
    return Decimal{static_cast<std::int64_t>(negative ? -units : units), scale};
}

std::optional<Decimal> parseDecimalComma(std::string_view text, int scale) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // The last comma is the decimal one; an earlier comma stays in the whole part and fails the
    // digit test below.
    const std::size_t comma = text.rfind(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::string_view fraction = text.substr(comma + 1);
    std::string_view whole = text.substr(0, comma);
    std::string plain;
    if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) {
        plain = whole.front();
        whole.remove_prefix(1);
    }
    // Without points the whole part may have any length; with them the first group holds one to
    // three characters and later ones exactly three. "4.512,37" collects 4 and 512 into 4512,
    // while "45.12,3" is refused.
    const bool grouped = whole.find('.') != std::string_view::npos;
    for (std::size_t from = 0, group = 0;; ++group) {
        const std::size_t end = std::min(whole.find('.', from), whole.size());
        const std::size_t size = end - from;
        if (size < 1 || (grouped && (size > 3 || (group > 0 && size != 3))))
            return std::nullopt;
        plain += whole.substr(from, size);
        if (end == whole.size())
            break;
        from = end + 1;
    }
    if (fraction.empty() || (!grouped && fraction.size() == 3))
        return std::nullopt;
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(plain.substr(plain.find_first_not_of("+-"))) || !digits(fraction))
        return std::nullopt;
    // The points are gone and the comma has become '.', so the default settings fit whatever the
    // process uses; parseDecimal applies the scale and range limits.
    return parseDecimal(plain + '.' + std::string(fraction), scale, FormatSettings{});
}

namespace {

const std::array<const char*, 12> kMonthShort = {"jan", "feb", "mar", "apr", "maj", "jun",
                                                 "jul", "avg", "sep", "okt", "nov", "dec"};
const std::array<const char*, 12> kMonthLong = {"januar",    "februar", "mart",     "april",
                                                "maj",       "jun",     "jul",      "avgust",
                                                "septembar", "oktobar", "novembar", "decembar"};

std::string twoDigits(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", v % 100);
    return buf;
}

std::size_t runLength(std::string_view p, std::size_t i) {
    std::size_t n = 1;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
    while (i + n < p.size() && std::tolower(static_cast<unsigned char>(p[i + n])) == c)
        ++n;
    return n;
}

} // namespace

std::string formatDateTime(std::string_view p, Date d, int hour, int minute, int second,
                           const FormatSettings& fs) {
    std::string out;
    unsigned day = static_cast<unsigned>(d.day());
    unsigned month = static_cast<unsigned>(d.month());
    int year = static_cast<int>(d.year());
    // Set by an h run so that the next m or mm means minutes: "hh:mm dd.mm" prints the minute,
    // then the month. It stays set until such a run uses it.
    bool afterHour = false;
    for (std::size_t i = 0; i < p.size();) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
        if (p[i] == '\'' || p[i] == '"') {
            std::size_t end = p.find(p[i], i + 1);
            if (end == std::string_view::npos)
                end = p.size();
            out.append(p.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t n = runLength(p, i);
        switch (c) {
        case 'd':
            // Five or more letters print the short date, which comes back through this function,
            // so that format must not hold such a run itself.
            if (n >= 5)
                out += formatDate(d, fs);
            else
                out += n == 1 ? std::to_string(day) : twoDigits(day);
            break;
        case 'm':
            if (afterHour && n <= 2) {
                out += n == 1 ? std::to_string(minute) : twoDigits(static_cast<unsigned>(minute));
                afterHour = false;
            } else if (n >= 4) {
                out += kMonthLong[month - 1];
            } else if (n == 3) {
                out += kMonthShort[month - 1];
            } else {
                out += n == 1 ? std::to_string(month) : twoDigits(month);
            }
            break;
        case 'y':
            if (n <= 2)
                out += twoDigits(static_cast<unsigned>(year));
            else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", year);
                out += buf;
            }
            break;
        case 'h':
            out += n == 1 ? std::to_string(hour) : twoDigits(static_cast<unsigned>(hour));
            afterHour = true;
            i += n;
            continue;
        case 'n':
            out += n == 1 ? std::to_string(minute) : twoDigits(static_cast<unsigned>(minute));
            break;
        case 's':
            out += n == 1 ? std::to_string(second) : twoDigits(static_cast<unsigned>(second));
            break;
        case '/':
            out.append(n, fs.dateSeparator);
            break;
        default:
            // Copied from p, not from c, so the letter case of literals survives.
            out.append(p.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string formatDate(Date d, const FormatSettings& fs) {
    return formatDateTime(fs.shortDateFormat, d, 0, 0, 0, fs);
}

std::optional<Date> parseDate(std::string_view text, const FormatSettings& fs) {
    // Field order from the short date format.
    std::string order;
    // The first occurrence of each letter counts: "dd.mm.yyyy" gives "dmy" and "mm/dd/yyyy" gives
    // "mdy".
    for (char c : fs.shortDateFormat) {
        char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos)
            order.push_back(l);
    }
    if (order.size() != 3)
        order = "dmy";
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::array<int, 3> parts{};
    std::array<int, 3> widths{};
    std::size_t k = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The end of the text closes a part as a separator does, but only a separator moves k on.
        // An empty part, a fourth part and a trailing separator are refused; "5.3.2024" leaves k
        // at 2.
        if (i == text.size() || text[i] == fs.dateSeparator) {
            if (widths[k] == 0)
                return std::nullopt;
            if (i < text.size() && ++k == parts.size())
                return std::nullopt;
            continue;
        }
        if (text[i] < '0' || text[i] > '9' || widths[k] >= 4)
            return std::nullopt;
        parts[k] = parts[k] * 10 + (text[i] - '0');
        ++widths[k];
    }
    if (k != 2)
        return std::nullopt;
    int day = 0, month = 0, year = 0, yearWidth = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (order[i] == 'd')
            day = parts[i];
        else if (order[i] == 'm')
            month = parts[i];
        else {
            year = parts[i];
            yearWidth = widths[i];
        }
    }
    // A year of one or two digits falls between 1950 and 2049: 49 becomes 2049, 50 becomes 1950.
    if (yearWidth <= 2)
        year += year < 50 ? 2000 : 1900;
    Date d{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
           std::chrono::day{static_cast<unsigned>(day)}};
    if (!d.ok() || month == 0 || day == 0)
        return std::nullopt;
    return d;
}

} // namespace text

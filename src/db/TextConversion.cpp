/*
 * Turns text typed into a field into a typed value, or into a refusal the user can read.
 * valueOfText does the conversion and reports failure as nullopt; textToValue calls it and throws
 * instead, taking the reason from whyNot. Numbers and dates go through the process-wide formats,
 * so the same text can convert differently once those settings change.
 */
#include "db/TextConversion.h"

#include "db/DatabaseError.h"

#include <charconv>
#include <cstdlib>

namespace db {

namespace {

// Strips blanks only, so a tab stays and makes a number fail. The result points into the caller's
// characters and copies nothing.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void refuse(std::string_view text, const std::string& what) {
    throw refusal(Refusal::BadText, {std::string(text), what});
}

// A number is typed as the formats in force write it, without thousands separators, or with
// a decimal comma and points between the thousands.
std::string notANumber() {
    const char point = text::formatSettings().decimalSeparator;
    return std::string("nije ispravan broj; upišite ga bez razdvajanja hiljada, sa '") + point +
           "' pre decimala (npr. 1250" + point + "50), ili sa decimalnim zarezom (1.250,50).";
}

// Why a text of the type does not convert, for the user who typed it.
std::string whyNot(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "nije ispravan ceo broj.";
    case FieldType::Date:
        return "nije ispravan datum.";
    case FieldType::Time:
        return "nije ispravno vreme.";
    case FieldType::Timestamp:
        return "nije ispravan datum i vreme.";
    case FieldType::Boolean:
        return "nije ispravna logička vrednost.";
    // Numeric and Float end here; Text and Blob are never refused by valueOfText.
    default:
        return notANumber();
    }
}

std::optional<std::uint32_t> parseTime(std::string_view s) {
    unsigned h = 0, m = 0, sec = 0;
    int n = std::sscanf(std::string(s).c_str(), "%u:%u:%u", &h, &m, &sec);
    // Two fields are enough: "8:30" leaves sec at 0 and means 08:30:00.
    if (n < 2 || h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    // 01:02:03 is 3723 seconds, stored as 37230000. The largest result, 863990000 for 23:59:59,
    // fits 32 bits.
    return (h * 3600 + m * 60 + sec) * 10000;
}

} // namespace

std::optional<Value> valueOfText(const FieldInfo& field, std::string_view text) {
    // Must come before the trimming and the null test: text columns keep their outer blanks, and
    // an empty text stays a string.
    if (field.type == FieldType::Text || field.type == FieldType::Blob)
        return std::string(text);
    std::string_view t = trimmed(text);
    if (t.empty())
        return Value{};
    switch (field.type) {
    case FieldType::Integer: {
        std::int64_t v = 0;
        // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
        std::string_view digits = t.front() == '+' ? t.substr(1) : t;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // from_chars stops quietly at the first character it cannot use; comparing end refuses
        // "12a", and ec refuses a number beyond 64 bits.
        if (ec != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return v;
    }
    case FieldType::Numeric:
        // The program's own form first, so that what it reads keeps its meaning ("1.000" is
        // one); then the Serbian form with a decimal comma, which it never reads.
        if (auto d = text::parseDecimal(t, field.scale))
            return *d;
        if (auto d = text::parseDecimalComma(t, field.scale))
            return *d;
        return std::nullopt;
    case FieldType::Float: {
        // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
        std::string s(t);
        for (char& c : s)
            if (c == text::formatSettings().decimalSeparator)
                c = '.';
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size())
            return std::nullopt;
        return v;
    }
    case FieldType::Date:
        if (auto d = text::parseDate(t))
            return *d;
        return std::nullopt;
    case FieldType::Time:
        if (auto f = parseTime(t))
            return Time{*f};
        return std::nullopt;
    case FieldType::Timestamp: {
        // Without a blank the whole text is the date and the time stays 0, midnight.
        auto space = t.find(' ');
        auto d = text::parseDate(t.substr(0, space));
        std::optional<std::uint32_t> f = 0;
        if (space != std::string_view::npos)
            f = parseTime(trimmed(t.substr(space)));
        if (!d || !f)
            return std::nullopt;
        return Timestamp{*d, *f};
    }
    case FieldType::Boolean:
        // Only these exact spellings count: "TRUE" and "Da" do not convert.
        if (t == "1" || t == "True" || t == "true" || t == "DA" || t == "da")
            return true;
        if (t == "0" || t == "False" || t == "false" || t == "NE" || t == "ne")
            return false;
        return std::nullopt;
    default:
        return std::string(text);
    }
}

Value textToValue(const FieldInfo& field, std::string_view text) {
    if (std::optional<Value> value = valueOfText(field, text))
        return std::move(*value);
    refuse(text, whyNot(field.type));
}

} // namespace db

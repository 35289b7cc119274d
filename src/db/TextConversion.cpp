#include "db/TextConversion.h"

#include "db/DatabaseError.h"

#include <charconv>
#include <cstdlib>

namespace db {

namespace {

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

// A number is typed as the formats in force write it, without thousands separators.
std::string notANumber() {
    const char point = text::formatSettings().decimalSeparator;
    return std::string("nije ispravan broj; upišite ga bez razdvajanja hiljada, sa '") + point +
           "' pre decimala (npr. 1250" + point + "50).";
}

std::optional<std::uint32_t> parseTime(std::string_view s) {
    unsigned h = 0, m = 0, sec = 0;
    int n = std::sscanf(std::string(s).c_str(), "%u:%u:%u", &h, &m, &sec);
    if (n < 2 || h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    return (h * 3600 + m * 60 + sec) * 10000;
}

} // namespace

Value textToValue(const FieldInfo& field, std::string_view text) {
    if (field.type == FieldType::Text || field.type == FieldType::Blob)
        return std::string(text);
    std::string_view t = trimmed(text);
    if (t.empty())
        return {};
    switch (field.type) {
    case FieldType::Integer: {
        std::int64_t v = 0;
        std::string_view digits = t.front() == '+' ? t.substr(1) : t;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec != std::errc() || end != digits.data() + digits.size())
            refuse(text, "nije ispravan ceo broj.");
        return v;
    }
    case FieldType::Numeric: {
        auto d = text::parseDecimal(t, field.scale);
        if (!d)
            refuse(text, notANumber());
        return *d;
    }
    case FieldType::Float: {
        std::string s(t);
        for (char& c : s)
            if (c == text::formatSettings().decimalSeparator)
                c = '.';
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (end != s.c_str() + s.size())
            refuse(text, notANumber());
        return v;
    }
    case FieldType::Date: {
        auto d = text::parseDate(t);
        if (!d)
            refuse(text, "nije ispravan datum.");
        return *d;
    }
    case FieldType::Time: {
        auto f = parseTime(t);
        if (!f)
            refuse(text, "nije ispravno vreme.");
        return Time{*f};
    }
    case FieldType::Timestamp: {
        auto space = t.find(' ');
        auto d = text::parseDate(t.substr(0, space));
        std::optional<std::uint32_t> f = 0;
        if (space != std::string_view::npos)
            f = parseTime(trimmed(t.substr(space)));
        if (!d || !f)
            refuse(text, "nije ispravan datum i vreme.");
        return Timestamp{*d, *f};
    }
    case FieldType::Boolean:
        if (t == "1" || t == "True" || t == "true" || t == "DA" || t == "da")
            return true;
        if (t == "0" || t == "False" || t == "false" || t == "NE" || t == "ne")
            return false;
        refuse(text, "nije ispravna logička vrednost.");
    default:
        return std::string(text);
    }
}

} // namespace db

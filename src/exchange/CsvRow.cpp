#include "exchange/CsvRow.h"

#include "db/TextConversion.h"
#include "exchange/CsvOut.h"
#include "text/Formats.h"

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>

namespace exchange {
namespace {

// A field goes through db::valueOfText, the rule of the window's fields, with what the
// import adds to it, here and nowhere else:
// - a text may carry the apostrophe CsvOut marks a spreadsheet's formula with, and loses it;
// - an amount may be written as a spreadsheet in Serbia saves it ("4.512,37", "4512,37",
//   which the window's fields take as well), or group its thousands the program's way
//   ("1,234.50"), which is tried only when the field is not an amount as it stands;
// - the file may separate its fields with ';' and be in Windows-1250 (CsvIn reads it so);
// - a number or a date must be given: an empty field is no order's value;
// - what the database would refuse only on storing, or a bank's file could never hold, is
//   refused at once, by row and column: a text longer than its column or with a character
//   XML cannot hold, a whole number past 32 bits (INTEGER), a date outside the years 1 to
//   9999 (DATE);
// - only columns of text, whole numbers, amounts and dates are imported, as VIRMAN has.

QString qText(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Characters of UTF-8 text (the file is checked to be UTF-8 first).
std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    return n;
}

// The first character of UTF-8 text that XML cannot hold (a control character but tab,
// line feed and carriage return, U+FFFE, U+FFFF).
std::optional<char32_t> characterXmlCannotHold(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20U && c != '\t' && c != '\n' && c != '\r')
            return c;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (c == 0xEFU && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBFU &&
            (static_cast<unsigned char>(s[i + 2]) & 0xFEU) == 0xBEU)
            return static_cast<unsigned char>(s[i + 2]) == 0xBEU ? U'\uFFFE' : U'\uFFFF';
    }
    return std::nullopt;
}

// "1,234.50" as "1234.50": the thousands separator may stand between groups of three of the
// whole part. Nullopt when it stands anywhere else there; the text as it is without one.
std::optional<std::string> ungrouped(std::string_view field) {
    const text::FormatSettings& fs = text::formatSettings();
    const std::size_t point = field.find(fs.decimalSeparator);
    std::string_view whole = field.substr(0, point);
    if (whole.find(fs.thousandSeparator) == std::string_view::npos)
        return std::string(field);
    std::string plain;
    if (whole.front() == '-') {
        plain = "-";
        whole.remove_prefix(1);
    }
    std::size_t groups = 0;
    for (std::size_t from = 0;;) {
        const std::size_t end = whole.find(fs.thousandSeparator, from);
        const std::size_t size = (end == std::string_view::npos ? whole.size() : end) - from;
        if ((groups++ == 0 && (size < 1 || size > 3)) || (groups > 1 && size != 3))
            return std::nullopt;
        plain += whole.substr(from, size);
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    if (point != std::string_view::npos)
        plain += field.substr(point);
    return plain;
}

bool fitsInteger(std::int64_t n) {
    return n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
}

bool storableDate(const db::Date& d) {
    return d.year() >= std::chrono::year(1) && d.year() <= std::chrono::year(9999);
}

QString textReason(const db::FieldInfo& column, std::string_view text) {
    if (const std::optional<char32_t> c = characterXmlCannotHold(text))
        return QStringLiteral("tekst sadrži znak U+%1 koji nalog ne sme da ima")
            .arg(QString::number(static_cast<uint>(*c), 16)
                     .toUpper()
                     .rightJustified(4, QLatin1Char('0')));
    if (characters(text) > static_cast<std::size_t>(column.length))
        return QStringLiteral("tekst ima %1 znakova, a kolona %2")
            .arg(characters(text))
            .arg(column.length);
    return {};
}

} // namespace

db::Value importedValue(const db::FieldInfo& column, std::string_view field, QString& reason) {
    using db::FieldType;
    reason.clear();
    const FieldType type = column.type;
    if (type != FieldType::Text && type != FieldType::Integer && type != FieldType::Numeric &&
        type != FieldType::Date) {
        reason = QStringLiteral("kolona se ne uvozi");
        return {};
    }
    std::string_view input = field;
    if (type == FieldType::Text)
        input = unmarkedFromSpreadsheet(field);
    std::optional<db::Value> value = db::valueOfText(column, input);
    if (!value && type == FieldType::Numeric)
        if (const std::optional<std::string> plain = ungrouped(field))
            value = db::valueOfText(column, *plain);
    if (value && std::holds_alternative<std::monostate>(*value))
        reason = QStringLiteral("prazno polje");
    else if (type == FieldType::Text)
        reason = textReason(column, input);
    else if (type == FieldType::Integer && !(value && fitsInteger(std::get<std::int64_t>(*value))))
        reason = QStringLiteral("\"%1\" nije ceo broj").arg(qText(field));
    else if (type == FieldType::Numeric && !value)
        reason = QStringLiteral("\"%1\" nije iznos sa najviše %2 decimale")
                     .arg(qText(field))
                     .arg(column.scale);
    else if (type == FieldType::Date && !value)
        reason = QStringLiteral("\"%1\" nije datum (dd.mm.gggg)").arg(qText(field));
    else if (type == FieldType::Date && !storableDate(std::get<db::Date>(*value)))
        reason = QStringLiteral("\"%1\" je van opsega datuma (01.01.0001 do 31.12.9999)")
                     .arg(qText(field));
    return value.value_or(db::Value());
}

void convertRow(const CsvHeader& header, const std::vector<std::string>& fields, std::int64_t row,
                std::vector<db::Value>& values, std::vector<ImportProblem>& problems) {
    values.clear();
    if (fields.size() != header.fieldCount()) {
        problems.push_back({row,
                            {},
                            QStringLiteral("%1 polja, a kolona je %2")
                                .arg(fields.size())
                                .arg(header.fieldCount())});
        return;
    }
    QString reason;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const db::FieldInfo* column = header.target(f);
        if (column == nullptr)
            continue;
        values.push_back(importedValue(*column, fields[f], reason));
        if (!reason.isEmpty())
            problems.emplace_back(row, QString::fromStdString(column->name), reason, f);
    }
}

} // namespace exchange

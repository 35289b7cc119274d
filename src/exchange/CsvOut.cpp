#include "exchange/CsvOut.h"

#include "db/Query.h"
#include "orders/OrderList.h"
#include "text/Csv.h"
#include "text/Formats.h"

#include <variant>

namespace exchange {
namespace {

constexpr char kMark = '\'';

// Begins, after any apostrophes, with what a spreadsheet takes for the start of a formula.
bool needsMark(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kMark);
    return first != std::string_view::npos &&
           std::string_view("=+-@\t\r").find(text[first]) != std::string_view::npos;
}

// A spreadsheet set up for Serbia: a decimal comma, no grouping, dates as the program
// writes them whatever the formats in force.
const text::FormatSettings& spreadsheetFormats() {
    static const text::FormatSettings fs{',', '.', '.', "dd.mm.yyyy"};
    return fs;
}

std::string fieldText(const db::Value& v, bool forSpreadsheet) {
    if (const auto* s = std::get_if<std::string>(&v))
        return markedForSpreadsheet(*s);
    const text::FormatSettings& fs = forSpreadsheet ? spreadsheetFormats() : text::formatSettings();
    // Every fractional digit the column has, so an amount reads back exactly.
    if (const auto* d = std::get_if<db::Decimal>(&v))
        return text::formatFloat(d->scale > 0
                                     ? "0." + std::string(static_cast<std::size_t>(d->scale), '0')
                                     : std::string("0"),
                                 *d, fs);
    if (const auto* d = std::get_if<db::Date>(&v); d && forSpreadsheet)
        return text::formatDate(*d, fs);
    return db::valueToText(v);
}

} // namespace

std::string markedForSpreadsheet(std::string_view text) {
    return needsMark(text) ? kMark + std::string(text) : std::string(text);
}

std::string_view unmarkedFromSpreadsheet(std::string_view text) {
    // =1 goes out as '=1, and '=1 as ''=1. One apostrophe comes off just when the rest would need
    // a mark, so 'abc keeps its own.
    if (!text.empty() && text.front() == kMark && needsMark(text.substr(1)))
        text.remove_prefix(1);
    return text;
}

std::string csvText(db::Query& list, const std::function<bool(std::size_t row)>& keep,
                    std::size_t& rows, bool forSpreadsheet) {
    const char separator = forSpreadsheet ? ';' : ',';
    std::string out = forSpreadsheet ? "\xEF\xBB\xBF" : "";
    const std::size_t columns = list.fieldCount();
    for (std::size_t c = 0; c < columns; ++c) {
        if (c)
            out += separator;
        out += text::csvField(list.field(c).name, separator);
    }
    out += "\r\n";
    rows = 0;
    for (orders::RowWalk walk(list); !walk.atEnd(); walk.next()) {
        const std::size_t r = walk.row();
        if (keep && !keep(r))
            continue;
        for (std::size_t c = 0; c < columns; ++c) {
            if (c)
                out += separator;
            out += text::csvField(fieldText(list.valueAt(r, c), forSpreadsheet), separator);
        }
        out += "\r\n";
        ++rows;
    }
    return out;
}

} // namespace exchange

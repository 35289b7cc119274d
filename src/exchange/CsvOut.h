#pragma once
// The order list as CSV: every column, a header line with the column names, UTF-8, RFC 4180
// quoting, CR LF; amounts and dates in the program's formats. What CsvIn reads back. Or the
// same for a spreadsheet in Serbia, which expects semicolons and decimal commas.
//
// The file is meant for spreadsheets too, which take a cell beginning with = + - @, a tab
// or CR for a formula: such a text gets a leading apostrophe, and so does a text whose
// apostrophes at its start are followed by one of them, so that taking one apostrophe
// off gives back exactly the text (CsvIn does).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace db {
class Query;
}

namespace exchange {

// The CSV text of every row of the open `list` that `keep` takes (all without it), read
// in place. Returns the rows written through `rows`. `forSpreadsheet`: as a spreadsheet set
// up for Serbia opens it in one step instead: a byte-order mark, ';' between the fields,
// amounts with a decimal comma, dates dd.mm.yyyy (CsvIn reads that back too).
std::string csvText(db::Query& list, const std::function<bool(std::size_t row)>& keep,
                    std::size_t& rows, bool forSpreadsheet = false);

// `text` as a spreadsheet cannot run it: with the leading apostrophe when it needs one.
std::string markedForSpreadsheet(std::string_view text);
// The inverse: `text` without the apostrophe markedForSpreadsheet would have added.
std::string_view unmarkedFromSpreadsheet(std::string_view text);

} // namespace exchange

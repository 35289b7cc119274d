#pragma once
// The order list as CSV: every column, a header line with the column names, UTF-8, RFC 4180
// quoting, CR LF; amounts and dates in the program's formats. What CsvIn reads back.

#include <cstddef>
#include <functional>
#include <string>

namespace db {
class Query;
}

namespace exchange {

// The CSV text of every row of the open `list` that `keep` takes (all without it), read
// in place. Returns the rows written through `rows`.
std::string csvText(db::Query& list, const std::function<bool(std::size_t row)>& keep,
                    std::size_t& rows);

} // namespace exchange

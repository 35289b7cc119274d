#pragma once
// CSV text as RFC 4180 writes it: records of comma-separated fields, a field in double
// quotes may hold commas, line breaks and doubled quotes; CRLF or LF line ends. A spreadsheet
// set up for a decimal comma separates its fields with semicolons instead. The report
// engine's data sets and the order import both read through here, each with its own limits.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Text that is not CSV or passes a limit: the line the record (or the quoted field)
// starts on, the record's row as a spreadsheet numbers it, and what is wrong, in Serbian.
class CsvError : public std::runtime_error {
public:
    CsvError(std::int64_t line, std::int64_t row, const std::string& what)
        : std::runtime_error(what), m_line(line), m_row(row) {}
    std::int64_t line() const { return m_line; }
    std::int64_t row() const { return m_row; }

private:
    std::int64_t m_line;
    std::int64_t m_row;
};

struct CsvLimits {
    std::size_t maxFieldChars; // characters (UTF-8 sequences) of one field
    std::size_t maxColumns;    // fields of one record
    char separator = ',';      // ',' or ';'
};

// Where a record stands: the line of the text it starts on, and its row as a spreadsheet
// shows the file (a blank line is an empty row, line breaks inside quotes are none).
struct CsvPlace {
    std::int64_t line = 1;
    std::int64_t row = 1;
};

using CsvRecordHandler =
    std::function<void(const std::vector<std::string>& fields, const CsvPlace& place)>;

// Splits UTF-8 text into records in one pass and hands each to `take` with where it
// stands; blank lines are no records. Every limit is checked as the text is read, so
// nothing past a limit is ever held. Throws CsvError; what `take` throws passes.
void readCsvRecords(std::string_view text, const CsvLimits& limits, const CsvRecordHandler& take);

// The separator of a file a spreadsheet saved: ';' when its first line (its header) has more
// semicolons than commas outside quotes, ',' otherwise.
char csvSeparatorOf(std::string_view text);

// One field as a record writes it: in double quotes (inner quotes doubled) when it holds the
// separator, a quote, CR or LF, as it is otherwise.
std::string csvField(std::string_view text, char separator = ',');

} // namespace text

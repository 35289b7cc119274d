#pragma once
// CSV text as RFC 4180 writes it: records of comma-separated fields, a field in double
// quotes may hold commas, line breaks and doubled quotes; CRLF or LF line ends. The report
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
// starts on, and what is wrong, in Serbian.
class CsvError : public std::runtime_error {
public:
    CsvError(std::int64_t line, const std::string& what) : std::runtime_error(what), m_line(line) {}
    std::int64_t line() const { return m_line; }

private:
    std::int64_t m_line;
};

struct CsvLimits {
    std::size_t maxFieldChars; // characters (UTF-8 sequences) of one field
    std::size_t maxColumns;    // fields of one record
};

using CsvRecordHandler =
    std::function<void(const std::vector<std::string>& fields, std::int64_t line)>;

// Splits UTF-8 text into records in one pass and hands each to `take` with the line it
// starts on; blank lines are no records. Every limit is checked as the text is read, so
// nothing past a limit is ever held. Throws CsvError; what `take` throws passes.
void readCsvRecords(std::string_view text, const CsvLimits& limits, const CsvRecordHandler& take);

// One field as a record writes it: in double quotes (inner quotes doubled) when it holds a
// comma, a quote, CR or LF, as it is otherwise.
std::string csvField(std::string_view text);

} // namespace text

#pragma once
// Data sets from CSV files, so a template can be previewed without a database.

#include "report/MemoryDataSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace report {

// Limits of CSV input; past any of them the file is refused. A preview needs a few rows,
// not a database dump, and within them memory stays a small multiple of the file.
inline constexpr qsizetype kMaxCsvBytes = qsizetype{64} * 1024 * 1024;
inline constexpr qsizetype kMaxCsvFieldChars = qsizetype{1024} * 1024;
inline constexpr qsizetype kMaxCsvColumns = 1000;
inline constexpr qsizetype kMaxCsvRows = 100000;
inline constexpr qsizetype kMaxCsvValues = 1000000; // rows × columns

// Reads CSV text (RFC 4180: comma-separated, fields in double quotes may hold commas,
// line breaks and doubled quotes; CRLF or LF line ends; UTF-8, a leading byte-order mark
// skipped). The first record names the columns. A field that reads as a number or a date
// in the program's formats (-1234.56, 1,234.56, 31.12.2024, 31.12.2024 10:30) is one,
// except whole numbers with leading zeros, which stay text (account and reference
// numbers); an empty field is null; anything else is text.
// Throws ReportError naming `source` and the line for input that is not CSV or passes a
// limit. `checkpoint`, if given, is called every few thousand rows; what it throws passes.
MemoryDataSet readCsv(const QByteArray& bytes, QStringList names, const QString& source,
                      const std::function<void()>& checkpoint = {});

// One field read as readCsv reads it: null, a number, a date or text.
Value csvValue(const QString& field);

// The same from a file, which must be a regular file.
MemoryDataSet loadCsv(const QString& path, QStringList names,
                      const std::function<void()>& checkpoint = {});

} // namespace report

#pragma once
// Display formats of memo values: LazReport's Format/FormatStr pair and inline " #" formats.

#include "report/Value.h"

#include <QString>

namespace report {

struct DisplayFormat {
    int format = 558; // kind << 24 | sub-format << 16 | decimals << 8 | separator
    QString formatStr;
};

// Reads an inline format, the text after " #" (e.g. "N#,##0.00", "Ddd.mm.yyyy", "BNe;Da").
// Throws ReportError for a format letter it does not know.
DisplayFormat inlineFormat(const QString& text);

// Renders a value with a display format, using the process-wide separators and date
// format. Null and empty give a single space; with hideZeros a numeric zero counts as null.
QString formatValue(const Value& value, const DisplayFormat& format, bool hideZeros);

} // namespace report

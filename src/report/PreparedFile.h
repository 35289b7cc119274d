#pragma once
// Our own file format for prepared reports (the preview's load and save).

#include "report/PreparedReport.h"

#include <QString>

namespace report {

// Writes a prepared report. Throws ReportError when the file cannot be written.
void savePrepared(const PreparedReport& report, const QString& path);

// Reads a file written by savePrepared. Throws ReportError for any other content,
// including truncated or corrupted files.
PreparedReport loadPrepared(const QString& path);

} // namespace report

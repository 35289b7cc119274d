#pragma once
// PDF output. Text stays text (searchable) with the fonts embedded.

#include "PreparedReport.h"

#include <QString>
#include <functional>

namespace report {

/// Writes every page to a PDF file, each on its own sheet size. Throws ReportError when
/// the file cannot be written. `progress`, if given, is called after each page.
void writePdf(const PreparedReport& report, const QString& path,
              const std::function<void(int pagesDone)>& progress = {});

} // namespace report

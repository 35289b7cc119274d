#pragma once
// PDF output. Text stays text (searchable) with the fonts embedded.

#include "PreparedReport.h"

#include <QPageLayout>
#include <QString>
#include <functional>

namespace report {

/// The sheet of a page with no margins, oriented as the page is.
QPageLayout pageLayout(const PreparedPage& page);

/// Writes every page to a PDF file, each on its own sheet size. Throws ReportError when
/// the file cannot be written. `progress`, if given, is called after each page.
void writePdf(const PreparedReport& report, const QString& path,
              const std::function<void(int pagesDone)>& progress = {});

} // namespace report

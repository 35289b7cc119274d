#pragma once
// Reads LazReport .lrf templates into the model.

#include "Template.h"

#include <QByteArray>
#include <QString>

namespace report {

/// Loads the template at a complete path. Throws ReportError:
///  - "Error while loading report: Invalid report format" when the version entry is missing;
///  - "Error while loading report" for a version newer than this reader knows;
///  - a message naming the file, line and column for malformed XML or a wrong root;
///  - "Error while loading report\n<reason>" when an object cannot be read (e.g. an add-in
///    class that does not exist at all).
/// Elements this engine does not print (scripts, dialog pages, cross-tabs, bar codes, ...)
/// are skipped and listed in Template::warnings.
Template loadTemplate(const QString& path);

/// The same from bytes in memory; `fileName` only names the source in messages.
Template readTemplate(const QByteArray& bytes, const QString& fileName);

} // namespace report

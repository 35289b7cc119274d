#pragma once
// Reads LazReport .lrf templates into the model.

#include "report/Template.h"

#include <QByteArray>
#include <QString>

namespace report {

// Loads the template at a complete path. Throws ReportError:
//  - "Error while loading report: Invalid report format" when the version entry is missing;
//  - "Error while loading report" for a version newer than this reader knows;
//  - a message naming the file, line and column for malformed XML or a wrong root;
//  - "Error while loading report\n<reason>" when an object cannot be read (e.g. an add-in
//    class that does not exist at all).
// Elements this engine does not print (scripts, dialog pages, cross-tabs, bar codes, ...)
// are skipped and listed in Template::warnings.
// A template larger than kMaxTemplateBytes, or with more than kMaxTemplateObjects
// objects, is refused with "Error while loading report: " and a Serbian reason; those
// limits keep a hand-edited file from taking the program's time and memory.
Template loadTemplate(const QString& path);

// A real template is tens of kilobytes with a few hundred objects.
inline constexpr qint64 kMaxTemplateBytes = qint64{4} * 1024 * 1024;
inline constexpr int kMaxTemplateObjects = 10000;

// The same from bytes in memory; `fileName` only names the source in messages.
Template readTemplate(const QByteArray& bytes, const QString& fileName);

} // namespace report

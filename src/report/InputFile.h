#pragma once
// Reading a file the user names (a template, a CSV data file, a saved report) without
// trusting what it claims to be: a device never ends and a pipe may block for ever, so only
// a regular file is opened, and no more than the limit is read whatever size it reports.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace report {

// Opens `path` for reading if it is a regular file (a link to one is fine). Throws
// ReportError whose message says why not, without naming the caller's purpose.
void openRegularFile(QFile& file, const QString& path);

// The whole content of the regular file `path`, refused (ReportError) when it holds more
// than `maxBytes`; `tooLarge` is the message for that case.
QByteArray readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLarge);

} // namespace report

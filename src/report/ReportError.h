#pragma once
// The one exception type of the report engine.

#include <QString>
#include <stdexcept>

namespace report {

// Thrown by loading, preparation and output. message() is ready to show to the user;
// file/line/column are set when a template file was being read (line 0 = unknown).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message, QString file = {}, qint64 line = 0,
                         qint64 column = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_file(std::move(file)),
          m_line(line), m_column(column) {}

    const QString& message() const { return m_message; }
    const QString& file() const { return m_file; }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    QString m_message;
    QString m_file;
    qint64 m_line;
    qint64 m_column;
};

// Thrown through preparation when the user or a termination request stops it; nothing
// half-made is shown then, and there is nothing to report.
struct PreparationCancelled {};

} // namespace report

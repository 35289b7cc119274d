#pragma once
// The program's data files (payment codes, banks): UTF-8 text, lines of fields split by
// ';', a header line naming the columns, '#' comment lines, one of which may say the
// file's date as "# stanje: YYYY-MM-DD".

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace payments {

// A data file that cannot be read or breaks its format; the message names the file (and
// the line) in Serbian.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DataFile {
    QString path;
    QDate date; // invalid when the file does not say
    struct Row {
        int line = 0; // 1-based, for messages
        QStringList fields;
    };
    std::vector<Row> rows;
};

// Reads `path`, whose header line must be `header` (the column names joined by ';').
// Every row must have as many fields; fields are trimmed. A file that is not UTF-8 or has
// no rows is refused: an empty catalogue would make every code or account unknown.
DataFile readDataFile(const QString& path, const QString& header);

// The error for a bad value of a row, naming the file and the line.
DataFileError badRow(const DataFile& file, const DataFile::Row& row, const QString& reason);

} // namespace payments

/*
 * Turns a semicolon-separated text file into trimmed rows that remember their line numbers. The
 * bytes are read under a size limit, decoded line by line, then walked once: blank and comment
 * lines are skipped, the first line left must be the header, and the rest become rows. The first
 * fault ends the read with a DataFileError, so a caller never gets a partly read file.
 */
#include "payments/DataFile.h"

#include "platform/Errors.h"
#include "platform/InputFileDevice.h"

#include <QStringDecoder>

namespace payments {
namespace {

// Far above the shipped files; a larger file is not one of ours.
constexpr qint64 kMaxBytes = 1 << 20;

QString shown(const QString& path) {
    return QStringLiteral("„%1”").arg(path);
}

// Each line decoded on its own, so that a byte outside UTF-8 is named by its line: a file
// saved in another encoding (CP1250) would otherwise be read with garbled names.
QStringList utf8Lines(const QString& path, const QByteArray& bytes) {
    QStringList lines;
    // Splitting before decoding cannot cut a letter in two: in UTF-8 the byte of '\n' never occurs
    // inside a multi-byte character.
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        lines << utf8(raw[i]);
        if (utf8.hasError())
            throw DataFileError(QStringLiteral("Datoteka %1, red %2: tekst nije u kodnom "
                                               "rasporedu UTF-8; sačuvajte je kao UTF-8.")
                                    .arg(shown(path))
                                    .arg(i + 1)
                                    .toStdString());
    }
    return lines;
}

} // namespace

DataFile readDataFile(const QString& path, const QString& header) {
    QByteArray bytes;
    try {
        bytes = platform::readInputFile(
            path, kMaxBytes,
            QStringLiteral("Datoteka %1 je veća od %2 bajtova").arg(shown(path)).arg(kMaxBytes));
    } catch (const platform::IoError& e) {
        // A sentence, as the file's other messages are: a warning may go on after it.
        throw DataFileError(std::string(e.what()) + ".");
    }
    DataFile file;
    file.path = path;
    const QStringList columns = header.split(u';');
    bool headerSeen = false;
    // The whole file is decoded first, so a wrong encoding on the last line is reported ahead of a
    // wrong header on the first.
    const QStringList lines = utf8Lines(path, bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A byte order mark left in place would hide a leading '#' or make the first column name
        // differ from the expected one; trimmed() does not remove it.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty())
            continue;
        const int number = static_cast<int>(i) + 1;
        if (line.startsWith(u'#')) {
            static const QString dateMark = QStringLiteral("stanje:");
            const QString comment = line.mid(1).trimmed();
            // A later date line replaces an earlier one, and a date that does not parse leaves the
            // file's date invalid without an error.
            if (comment.startsWith(dateMark))
                file.date = QDate::fromString(comment.mid(dateMark.size()).trimmed(), Qt::ISODate);
            continue;
        }
        // There is no quoting, so a field cannot contain ';'. Empty fields are kept: "a;;b" gives
        // three.
        QStringList fields = line.split(u';');
        for (QString& f : fields)
            f = f.trimmed();
        if (!headerSeen) {
            if (fields != columns)
                throw DataFileError(QStringLiteral("Datoteka %1, red %2: zaglavlje mora biti „%3”.")
                                        .arg(shown(path))
                                        .arg(number)
                                        .arg(header)
                                        .toStdString());
            headerSeen = true;
            continue;
        }
        if (fields.size() != columns.size())
            throw DataFileError(QStringLiteral("Datoteka %1, red %2: treba %3 polja odvojenih "
                                               "znakom ;, a ima ih %4.")
                                    .arg(shown(path))
                                    .arg(number)
                                    .arg(columns.size())
                                    .arg(fields.size())
                                    .toStdString());
        file.rows.push_back({number, std::move(fields)});
    }
    if (!headerSeen)
        throw DataFileError(QStringLiteral("Datoteka %1 nema zaglavlje „%2”.")
                                .arg(shown(path), header)
                                .toStdString());
    // An empty catalogue would make every code or account look unknown.
    if (file.rows.empty())
        throw DataFileError(QStringLiteral("Datoteka %1 nema nijedan red podataka.")
                                .arg(shown(path))
                                .toStdString());
    return file;
}

// Returns the error for the caller to throw. The reason comes without a full stop, which is added
// here.
DataFileError badRow(const DataFile& file, const DataFile::Row& row, const QString& reason) {
    return DataFileError(QStringLiteral("Datoteka %1, red %2: %3.")
                             .arg(shown(file.path))
                             .arg(row.line)
                             .arg(reason)
                             .toStdString());
}

} // namespace payments

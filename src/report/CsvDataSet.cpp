/*
 * Turns CSV bytes into an in-memory table whose cells get their type from how they are written.
 * loadCsv reads the file and hands the bytes to readCsv, which checks size and encoding and then
 * has the record reader call back for each record. The first record fixes the columns; later ones
 * become rows, cell by cell, through csvValue. File, syntax and limit failures all surface as
 * ReportError carrying the source.
 */
#include "report/CsvDataSet.h"

#include "platform/Errors.h"
#include "platform/InputFileDevice.h"
#include "report/ReportError.h"
#include "text/Csv.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <optional>

namespace report {
namespace {

[[noreturn]] void fail(const QString& source, qint64 line, const QString& what) {
    throw ReportError(QStringLiteral("%1, red %2: %3").arg(source).arg(line).arg(what), source,
                      line);
}

} // namespace

// Tries the strictest form first and falls through to text, so a field that fails every test is
// kept as written rather than refused.
Value csvValue(const QString& field) {
    if (field.isEmpty())
        return {};
    // At most 18 digits, so the conversion to 64 bits cannot overflow; 007 does not match and
    // moves on to the later tests.
    static const QRegularExpression integer(QStringLiteral("^-?(0|[1-9][0-9]{0,17})$"));
    static const QRegularExpression decimal(
        QStringLiteral("^-?(0|[1-9][0-9]{0,2}(,[0-9]{3})*|[1-9][0-9]*)\\.([0-9]{1,6})$"));
    static const QRegularExpression grouped(QStringLiteral("^-?[1-9][0-9]{0,2}(,[0-9]{3})+$"));
    static const QRegularExpression dateTime(QStringLiteral(
        "^([0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{2,4}) ([0-9]{1,2}):([0-9]{2})(:([0-9]{2}))?$"));
    const auto& fs = text::formatSettings();
    if (integer.match(field).hasMatch())
        return Value(static_cast<std::int64_t>(field.toLongLong()));
    if (const auto m = decimal.match(field); m.hasMatch() || grouped.match(field).hasMatch()) {
        QString plain = field;
        plain.remove(QLatin1Char(fs.thousandSeparator));
        // The scale is the number of digits written after the point: 1,234.50 becomes 1234.50 with
        // scale 2, while 1,234 gets scale 0.
        const int scale = m.hasMatch() ? static_cast<int>(m.captured(3).size()) : 0;
        if (auto d = text::parseDecimal(plain.toStdString(), scale, fs))
            return Value(*d);
    }
    if (auto d = text::parseDate(field.toStdString(), fs))
        return Value(*d);
    if (const auto m = dateTime.match(field); m.hasMatch()) {
        const int h = m.captured(2).toInt();
        const int mi = m.captured(3).toInt();
        const int s = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
        // The pattern admits 24:00 or 10:75, so the ranges are checked here; such a field stays
        // text.
        if (auto d = text::parseDate(m.captured(1).toStdString(), fs);
            d && h < 24 && mi < 60 && s < 60)
            return Value(DateTime{*d, h, mi, s});
    }
    return Value(field);
}

namespace {

QString tooLargeText(const QString& source) {
    return QStringLiteral("%1: datoteka je veća od %2 MB")
        .arg(source)
        .arg(kMaxCsvBytes / (qsizetype{1024} * 1024));
}

[[noreturn]] void tooLarge(const QString& source) {
    throw ReportError(tooLargeText(source), source);
}

} // namespace

MemoryDataSet readCsv(const QByteArray& bytes, QStringList names, const QString& source,
                      const std::function<void()>& checkpoint) {
    // Checked here too, because callers may pass bytes that never went through loadCsv.
    if (bytes.size() > kMaxCsvBytes)
        tooLarge(source);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoded only to be checked: the records are split on the bytes.
    const QString decoded = decoder(bytes);
    // Decoding happens when the result is converted to a QString, so this test has to come after
    // that conversion.
    if (decoder.hasError())
        throw ReportError(QStringLiteral("%1: tekst nije UTF-8").arg(source), source);
    std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Left in place, the mark would become part of the first column's name.
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    QStringList columns;
    std::optional<MemoryDataSet> set;
    qsizetype rows = 0;
    const auto take = [&](const std::vector<std::string>& fields, const text::CsvPlace& place) {
        const qint64 line = place.line;
        if (!set) {
            QSet<QString> seen;
            for (const std::string& raw : fields) {
                const QString name = QString::fromStdString(raw).trimmed();
                if (name.isEmpty())
                    fail(source, line, QStringLiteral("kolona bez naziva"));
                // Columns are looked up without regard to case, so Iznos and IZNOS would be the
                // same column.
                const QString folded = name.toCaseFolded();
                if (seen.contains(folded))
                    fail(source, line, QStringLiteral("kolona %1 se ponavlja").arg(name));
                seen.insert(folded);
                columns << name;
            }
            set.emplace(names, columns);
            return;
        }
        // A record may be shorter than the header, its missing cells becoming null, but not
        // longer.
        const auto count = static_cast<qsizetype>(fields.size());
        if (count > columns.size())
            fail(source, line,
                 QStringLiteral("%1 polja, a kolona je %2").arg(count).arg(columns.size()));
        // Whichever limit is hit first applies: with 20 columns the value limit refuses row
        // 50,001, with 10 or fewer the row limit decides.
        if (++rows > kMaxCsvRows || rows * columns.size() > kMaxCsvValues)
            fail(source, line,
                 QStringLiteral("više od %1 redova ili %2 vrednosti (redovi × kolone)")
                     .arg(kMaxCsvRows)
                     .arg(kMaxCsvValues));
        if (checkpoint && rows % 4096 == 0)
            checkpoint();
        MemoryDataSet::Row row;
        row.reserve(static_cast<std::size_t>(columns.size()));
        for (qsizetype c = 0; c < columns.size(); ++c)
            row.push_back(
                c < count ? csvValue(QString::fromStdString(fields[static_cast<std::size_t>(c)]))
                          : Value());
        set->addRow(std::move(row));
    };
    try {
        // The callback runs inside this call, so its own ReportError and whatever the checkpoint
        // throws also pass through here; only CsvError is translated.
        text::readCsvRecords(
            content,
            {static_cast<std::size_t>(kMaxCsvFieldChars), static_cast<std::size_t>(kMaxCsvColumns)},
            take);
    } catch (const text::CsvError& e) {
        fail(source, e.line(), QString::fromStdString(e.what()));
    }
    // No record arrived at all, as with empty input; a header alone is accepted and gives a set
    // without rows.
    if (!set)
        fail(source, 1, QStringLiteral("nema reda sa nazivima kolona"));
    return std::move(*set);
}

MemoryDataSet loadCsv(const QString& path, QStringList names,
                      const std::function<void()>& checkpoint) {
    QByteArray bytes;
    try {
        bytes = platform::readInputFile(path, kMaxCsvBytes, tooLargeText(path));
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()), path);
    }
    return readCsv(bytes, std::move(names), path, checkpoint);
}

} // namespace report

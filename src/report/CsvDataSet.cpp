#include "CsvDataSet.h"

#include "ReportError.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace report {
namespace {

struct Record {
    QStringList fields;
    qint64 line = 0; // where the record starts
};

[[noreturn]] void fail(const QString& source, qint64 line, const QString& what) {
    throw ReportError(QStringLiteral("%1, red %2: %3").arg(source).arg(line).arg(what), source,
                      line);
}

std::vector<Record> records(const QString& text, const QString& source) {
    std::vector<Record> out;
    Record current;
    QString field;
    qint64 line = 1;
    current.line = 1;
    bool fieldStarted = false;
    auto endField = [&] {
        current.fields << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(current.fields.size() == 1 && current.fields[0].isEmpty()))
            out.push_back(std::move(current));
        current = Record{};
        current.line = line;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') && !fieldStarted) {
            const qint64 opened = line;
            for (++i;; ++i) {
                if (i >= n)
                    fail(source, opened, QStringLiteral("navodnik nije zatvoren"));
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    break;
                }
                if (text[i] == QLatin1Char('\n'))
                    ++line;
                field += text[i];
            }
            fieldStarted = true;
            const qsizetype next = i + 1;
            if (next < n && text[next] != QLatin1Char(',') && text[next] != QLatin1Char('\n') &&
                text[next] != QLatin1Char('\r'))
                fail(source, line, QStringLiteral("posle zatvorenog navodnika očekuje se zarez"));
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            continue; // the LF ends the record
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !current.fields.isEmpty())
        endRecord();
    return out;
}

} // namespace

Value csvValue(const QString& field) {
    if (field.isEmpty())
        return {};
    static const QRegularExpression integer(QStringLiteral("^-?(0|[1-9][0-9]{0,17})$"));
    static const QRegularExpression decimal(
        QStringLiteral("^-?(0|[1-9][0-9]{0,2}(,[0-9]{3})*|[1-9][0-9]*)\\.([0-9]{1,6})$"));
    static const QRegularExpression grouped(QStringLiteral("^-?[1-9][0-9]{0,2}(,[0-9]{3})+$"));
    static const QRegularExpression dateTime(QStringLiteral(
        "^([0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{2,4}) ([0-9]{1,2}):([0-9]{2})(:([0-9]{2}))?$"));
    const auto& fs = platform::formatSettings();
    if (integer.match(field).hasMatch())
        return Value(static_cast<std::int64_t>(field.toLongLong()));
    if (const auto m = decimal.match(field); m.hasMatch() || grouped.match(field).hasMatch()) {
        QString plain = field;
        plain.remove(QLatin1Char(fs.thousandSeparator));
        const int scale = m.hasMatch() ? static_cast<int>(m.captured(3).size()) : 0;
        if (auto d = platform::parseDecimal(plain.toStdString(), scale, fs))
            return Value(*d);
    }
    if (auto d = platform::parseDate(field.toStdString(), fs))
        return Value(*d);
    if (const auto m = dateTime.match(field); m.hasMatch()) {
        const int h = m.captured(2).toInt();
        const int mi = m.captured(3).toInt();
        const int s = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
        if (auto d = platform::parseDate(m.captured(1).toStdString(), fs);
            d && h < 24 && mi < 60 && s < 60)
            return Value(DateTime{*d, h, mi, s});
    }
    return Value(field);
}

namespace {

[[noreturn]] void tooLarge(const QString& source) {
    throw ReportError(QStringLiteral("%1: datoteka je veća od %2 MB")
                          .arg(source)
                          .arg(kMaxCsvBytes / (qsizetype{1024} * 1024)),
                      source);
}

} // namespace

MemoryDataSet readCsv(const QByteArray& bytes, QStringList names, const QString& source) {
    if (bytes.size() > kMaxCsvBytes)
        tooLarge(source);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw ReportError(QStringLiteral("%1: tekst nije UTF-8").arg(source), source);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<Record> recs = records(text, source);
    if (recs.empty())
        fail(source, 1, QStringLiteral("nema reda sa nazivima kolona"));
    QStringList columns;
    for (const QString& raw : recs.front().fields) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            fail(source, recs.front().line, QStringLiteral("kolona bez naziva"));
        if (columns.contains(name, Qt::CaseInsensitive))
            fail(source, recs.front().line, QStringLiteral("kolona %1 se ponavlja").arg(name));
        columns << name;
    }
    MemoryDataSet set(std::move(names), columns);
    for (std::size_t r = 1; r < recs.size(); ++r) {
        const QStringList& fields = recs[r].fields;
        if (fields.size() > columns.size())
            fail(source, recs[r].line,
                 QStringLiteral("%1 polja, a kolona je %2").arg(fields.size()).arg(columns.size()));
        MemoryDataSet::Row row;
        row.reserve(static_cast<std::size_t>(columns.size()));
        for (qsizetype c = 0; c < columns.size(); ++c)
            row.push_back(c < fields.size() ? csvValue(fields[c]) : Value());
        set.addRow(std::move(row));
    }
    return set;
}

MemoryDataSet loadCsv(const QString& path, QStringList names) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("%1 se ne može otvoriti: %2").arg(path, file.errorString()), path);
    if (file.size() > kMaxCsvBytes)
        tooLarge(path);
    return readCsv(file.readAll(), std::move(names), path);
}

} // namespace report

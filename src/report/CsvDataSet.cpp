#include "CsvDataSet.h"

#include "InputFile.h"
#include "ReportError.h"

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

// Splits CSV text into records in one pass; each record goes to `take` with the line it
// starts on. Blank lines are no records. Every limit is checked as the text is read, so
// nothing past a limit is ever held.
class CsvReader {
public:
    CsvReader(const QString& text, const QString& source) : m_text(text), m_source(source) {}

    template <typename Take> void read(Take&& take) {
        QStringList fields;
        while (m_i < m_text.size()) {
            const qint64 recordLine = m_line;
            fields.clear();
            for (;;) {
                fields << field();
                if (fields.size() > kMaxCsvColumns)
                    fail(m_source, recordLine,
                         QStringLiteral("red ima više od %1 polja").arg(kMaxCsvColumns));
                if (at(u','))
                    ++m_i;
                else
                    break;
            }
            endRecord();
            if (!(fields.size() == 1 && fields[0].isEmpty()))
                take(fields, recordLine);
        }
    }

private:
    bool at(char16_t c) const { return m_i < m_text.size() && m_text[m_i] == QChar(c); }
    bool atRecordEnd() const {
        return m_i >= m_text.size() || at(u'\n') ||
               (at(u'\r') && m_i + 1 < m_text.size() && m_text[m_i + 1] == QLatin1Char('\n'));
    }
    void endRecord() {
        if (at(u'\r'))
            ++m_i;
        if (at(u'\n')) {
            ++m_i;
            ++m_line;
        }
    }
    void checkLength(qsizetype length, qint64 line) const {
        if (length > kMaxCsvFieldChars)
            fail(m_source, line,
                 QStringLiteral("polje je duže od %1 znakova").arg(kMaxCsvFieldChars));
    }

    QString field() {
        if (!at(u'"')) {
            const qsizetype from = m_i;
            while (!atRecordEnd() && !at(u','))
                ++m_i;
            checkLength(m_i - from, m_line);
            return m_text.sliced(from, m_i - from);
        }
        const qint64 opened = m_line;
        QString out;
        qsizetype from = ++m_i;
        for (;;) {
            if (m_i >= m_text.size())
                fail(m_source, opened, QStringLiteral("navodnik nije zatvoren"));
            const QChar c = m_text[m_i];
            if (c == QLatin1Char('"')) {
                out.append(m_text.constData() + from, m_i - from);
                ++m_i;
                if (!at(u'"'))
                    break;
                from = m_i++; // a doubled quote stands for one: keep the second
                continue;
            }
            if (c == QLatin1Char('\n'))
                ++m_line;
            ++m_i;
            checkLength(out.size() + (m_i - from), opened);
        }
        if (!at(u',') && !atRecordEnd())
            fail(m_source, m_line, QStringLiteral("posle zatvorenog navodnika očekuje se zarez"));
        return out;
    }

    const QString& m_text;
    const QString& m_source;
    qsizetype m_i = 0;
    qint64 m_line = 1;
};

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
    if (bytes.size() > kMaxCsvBytes)
        tooLarge(source);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        throw ReportError(QStringLiteral("%1: tekst nije UTF-8").arg(source), source);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList columns;
    std::optional<MemoryDataSet> set;
    qsizetype rows = 0;
    CsvReader(text, source).read([&](const QStringList& fields, qint64 line) {
        if (!set) {
            QSet<QString> seen;
            for (const QString& raw : fields) {
                const QString name = raw.trimmed();
                if (name.isEmpty())
                    fail(source, line, QStringLiteral("kolona bez naziva"));
                const QString folded = name.toCaseFolded();
                if (seen.contains(folded))
                    fail(source, line, QStringLiteral("kolona %1 se ponavlja").arg(name));
                seen.insert(folded);
                columns << name;
            }
            set.emplace(names, columns);
            return;
        }
        if (fields.size() > columns.size())
            fail(source, line,
                 QStringLiteral("%1 polja, a kolona je %2").arg(fields.size()).arg(columns.size()));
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
            row.push_back(c < fields.size() ? csvValue(fields[c]) : Value());
        set->addRow(std::move(row));
    });
    if (!set)
        fail(source, 1, QStringLiteral("nema reda sa nazivima kolona"));
    return std::move(*set);
}

MemoryDataSet loadCsv(const QString& path, QStringList names,
                      const std::function<void()>& checkpoint) {
    return readCsv(readRegularFile(path, kMaxCsvBytes, tooLargeText(path)), std::move(names), path,
                   checkpoint);
}

} // namespace report

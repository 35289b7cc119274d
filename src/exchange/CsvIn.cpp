#include "exchange/CsvIn.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "exchange/CsvOut.h"
#include "platform/Errors.h"
#include "platform/InputFile.h"
#include "text/Csv.h"
#include "text/Formats.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace exchange {
namespace {

constexpr text::CsvLimits kLimits{4096, 1000};

std::string readFile(const std::string& path) {
    return platform::readInputFile(
        path, static_cast<std::size_t>(kMaxImportBytes),
        platform::pathForMessage(path) + " je veća od " +
            std::to_string(kMaxImportBytes / (std::int64_t{1024} * 1024)) + " MB");
}

// The line of the first byte that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included), or 0 when every byte does.
std::int64_t firstNonUtf8Line(std::string_view bytes) {
    std::int64_t line = 1;
    const auto byte = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned c = byte(i);
        if (c < 0x80U) {
            line += c == '\n';
            ++i;
            continue;
        }
        std::size_t more = 0;
        unsigned low = 0x80U; // the second byte's range
        unsigned high = 0xBFU;
        if (c >= 0xC2U && c <= 0xDFU) {
            more = 1;
        } else if (c >= 0xE0U && c <= 0xEFU) {
            more = 2;
            low = c == 0xE0U ? 0xA0U : 0x80U;
            high = c == 0xEDU ? 0x9FU : 0xBFU;
        } else if (c >= 0xF0U && c <= 0xF4U) {
            more = 3;
            low = c == 0xF0U ? 0x90U : 0x80U;
            high = c == 0xF4U ? 0x8FU : 0xBFU;
        } else {
            return line;
        }
        if (byte(i + 1) < low || byte(i + 1) > high)
            return line;
        for (std::size_t k = 2; k <= more; ++k)
            if ((byte(i + k) & 0xC0U) != 0x80U)
                return line;
        i += more + 1;
    }
    return 0;
}

// Characters of UTF-8 text (the file is checked to be UTF-8 first).
std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    return n;
}

// The first character of UTF-8 text that XML cannot hold (a control character but tab,
// line feed and carriage return, U+FFFE, U+FFFF): such an order could never be written
// into a bank's file.
std::optional<char32_t> characterXmlCannotHold(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20U && c != '\t' && c != '\n' && c != '\r')
            return c;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (c == 0xEFU && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBFU &&
            (static_cast<unsigned char>(s[i + 2]) & 0xFEU) == 0xBEU)
            return static_cast<unsigned char>(s[i + 2]) == 0xBEU ? U'\uFFFE' : U'\uFFFF';
    }
    return std::nullopt;
}

// The dates a DATE column holds.
bool storableDate(const text::Date& d) {
    return d.year() >= std::chrono::year(1) && d.year() <= std::chrono::year(9999);
}

// One field of a row as its column takes it, or the reason it cannot.
class FieldReader {
public:
    explicit FieldReader(const db::FieldInfo& column) : m_column(column) {}

    db::Value read(std::string_view field, QString& reason) const {
        switch (m_column.type) {
        case db::FieldType::Text: {
            const std::string_view text = unmarkedFromSpreadsheet(field);
            if (const std::optional<char32_t> c = characterXmlCannotHold(text))
                reason = QStringLiteral("tekst sadrži znak U+%1 koji nalog ne sme da ima")
                             .arg(QString::number(static_cast<uint>(*c), 16)
                                      .toUpper()
                                      .rightJustified(4, QLatin1Char('0')));
            else if (characters(text) > static_cast<std::size_t>(m_column.length))
                reason = QStringLiteral("tekst ima %1 znakova, a kolona %2")
                             .arg(characters(text))
                             .arg(m_column.length);
            return std::string(text);
        }
        case db::FieldType::Integer: {
            std::int64_t n = 0;
            if (wholeNumber(field, n))
                return n;
            reason = QStringLiteral("\"%1\" nije ceo broj").arg(qText(field));
            return {};
        }
        case db::FieldType::Numeric:
            if (auto d = decimal(field))
                return *d;
            reason = QStringLiteral("\"%1\" nije iznos sa najviše %2 decimale")
                         .arg(qText(field))
                         .arg(m_column.scale);
            return {};
        case db::FieldType::Date:
            if (auto d = text::parseDate(field)) {
                if (storableDate(*d))
                    return *d;
                reason = QStringLiteral("\"%1\" je van opsega datuma (01.01.0001 do 31.12.9999)")
                             .arg(qText(field));
                return {};
            }
            reason = QStringLiteral("\"%1\" nije datum (dd.mm.gggg)").arg(qText(field));
            return {};
        default:
            reason = QStringLiteral("kolona se ne uvozi");
            return {};
        }
    }

private:
    static QString qText(std::string_view s) {
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

    static bool wholeNumber(std::string_view s, std::int64_t& out) {
        const bool negative = !s.empty() && s.front() == '-';
        if (negative)
            s.remove_prefix(1);
        if (s.empty() || s.size() > 10)
            return false;
        std::int64_t n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + (c - '0');
        }
        out = negative ? -n : n;
        return out >= std::numeric_limits<std::int32_t>::min() &&
               out <= std::numeric_limits<std::int32_t>::max();
    }

    // "1234.5", or with the thousands separator between groups of three: "1,234.50". Every
    // amount the column holds (its 64 bits) reads.
    std::optional<db::Decimal> decimal(std::string_view field) const {
        const auto& fs = text::formatSettings();
        const std::size_t point = field.find(fs.decimalSeparator);
        std::string_view whole = field.substr(0, point);
        const std::string_view rest = point == std::string_view::npos ? "" : field.substr(point);
        std::string plain;
        if (!whole.empty() && whole.front() == '-') {
            plain = "-";
            whole.remove_prefix(1);
        }
        if (whole.find(fs.thousandSeparator) != std::string_view::npos) {
            std::size_t groups = 0;
            for (std::size_t from = 0;;) {
                const std::size_t end = whole.find(fs.thousandSeparator, from);
                const std::size_t size =
                    (end == std::string_view::npos ? whole.size() : end) - from;
                if ((groups++ == 0 && (size < 1 || size > 3)) || (groups > 1 && size != 3))
                    return std::nullopt;
                plain += whole.substr(from, size);
                if (end == std::string_view::npos)
                    break;
                from = end + 1;
            }
        } else {
            plain += whole;
        }
        plain += rest;
        return text::parseDecimal(plain, m_column.scale, fs);
    }

    const db::FieldInfo& m_column;
};

std::vector<db::FieldInfo> virmanColumns(db::Connection& connection) {
    db::Query q(connection);
    q.setSql("select first 0 * from virman");
    q.open();
    std::vector<db::FieldInfo> columns;
    for (std::size_t c = 0; c < q.fieldCount(); ++c)
        columns.push_back(q.field(c));
    q.close();
    return columns;
}

QString upperAscii(const std::string& s) {
    QString out = QString::fromStdString(s).trimmed();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

// The problems found so far: the first ones named, every one counted.
class Problems {
public:
    void add(std::int64_t line, const QString& column, const QString& reason) {
        if (m_listed.size() < kMaxListedProblems)
            m_listed.push_back({line, column, reason});
        ++m_count;
    }
    bool empty() const { return m_count == 0; }
    [[noreturn]] void refuse() { throw ImportRefused(std::move(m_listed), m_count); }

private:
    std::vector<ImportProblem> m_listed;
    std::size_t m_count = 0;
};

// The file's header and rows against the columns of VIRMAN; the same rules check every row
// on the first reading and make its values on the second.
class RowRules {
public:
    explicit RowRules(std::vector<db::FieldInfo> table) : m_table(std::move(table)) {}

    bool hasHeader() const { return m_headerRead; }

    // The header line: which column each field fills.
    void readHeader(const std::vector<std::string>& fields, std::int64_t line, Problems& problems) {
        m_headerRead = true;
        std::set<QString> seen;
        for (const std::string& raw : fields) {
            const QString name = upperAscii(raw);
            std::optional<std::size_t> column;
            for (std::size_t c = 0; c < m_table.size(); ++c)
                if (QString::fromStdString(m_table[c].name) == name)
                    column = c;
            if (!column)
                problems.add(line, name, QStringLiteral("tabela VIRMAN nema tu kolonu"));
            else if (!seen.insert(name).second)
                problems.add(line, name, QStringLiteral("kolona se ponavlja"));
            else if (name == QStringLiteral("ID"))
                column.reset(); // a new order always gets a new ID
            else
                m_stored.push_back(*column);
            m_target.push_back(column);
        }
    }

    // The values of one row into `row`; every problem goes to `problems`.
    void readRow(const std::vector<std::string>& fields, std::int64_t line,
                 std::vector<db::Value>& row, Problems& problems) const {
        row.clear();
        if (fields.size() != m_target.size()) {
            problems.add(
                line, {},
                QStringLiteral("%1 polja, a kolona je %2").arg(fields.size()).arg(m_target.size()));
            return;
        }
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!m_target[f])
                continue;
            const db::FieldInfo& column = m_table[*m_target[f]];
            QString reason;
            if (fields[f].empty() && column.type != db::FieldType::Text)
                reason = QStringLiteral("prazno polje");
            else
                row.push_back(FieldReader(column).read(fields[f], reason));
            if (!reason.isEmpty())
                problems.add(line, QString::fromStdString(column.name), reason);
        }
    }

    std::string insertSql() const {
        if (m_stored.empty())
            return "insert into virman default values";
        std::string names;
        std::string marks;
        for (const std::size_t c : m_stored) {
            names += (names.empty() ? "" : ", ") + m_table[c].name;
            marks += marks.empty() ? "?" : ", ?";
        }
        return "insert into virman (" + names + ") values (" + marks + ")";
    }

private:
    std::vector<db::FieldInfo> m_table;
    bool m_headerRead = false;
    // For each field of the file: the column of VIRMAN it fills, or none (ID).
    std::vector<std::optional<std::size_t>> m_target;
    std::vector<std::size_t> m_stored; // the columns written, in the file's order
};

// Checks every row; returns how many there are. Throws ImportRefused.
std::size_t checkRows(std::string_view text, RowRules& rules, const ImportProgress& progress) {
    Problems problems;
    std::size_t rows = 0;
    std::vector<db::Value> values;
    try {
        text::readCsvRecords(
            text, kLimits, [&](const std::vector<std::string>& fields, std::int64_t line) {
                if (!rules.hasHeader()) {
                    rules.readHeader(fields, line, problems);
                    return;
                }
                if (rows >= kMaxImportRows) {
                    problems.add(line, {}, QStringLiteral("više od %1 redova").arg(kMaxImportRows));
                    problems.refuse();
                }
                rules.readRow(fields, line, values, problems);
                ++rows;
                if (progress.checked && rows % 4096 == 0)
                    progress.checked(rows);
            });
    } catch (const text::CsvError& e) {
        problems.add(e.line(), {}, QString::fromStdString(e.what()));
    }
    if (!rules.hasHeader())
        problems.add(1, {}, QStringLiteral("nema reda sa nazivima kolona"));
    if (!problems.empty())
        problems.refuse();
    return rows;
}

} // namespace

QString ImportProblem::text() const {
    return column.isEmpty() ? QStringLiteral("red %1: %2").arg(line).arg(reason)
                            : QStringLiteral("red %1, %2: %3").arg(line).arg(column, reason);
}

ImportRefused::ImportRefused(std::vector<ImportProblem> problems, std::size_t count)
    : std::runtime_error(QStringLiteral("Datoteka nije uvezena (grešaka: %1); ništa nije upisano.")
                             .arg(std::max(count, problems.size()))
                             .toStdString()),
      m_problems(std::move(problems)), m_count(std::max(count, m_problems.size())) {}

std::size_t importCsv(db::Connection& connection, const std::string& path,
                      const ImportProgress& progress) {
    const std::string bytes = readFile(path);
    if (const std::int64_t line = firstNonUtf8Line(bytes))
        throw ImportRefused({{line, {}, QStringLiteral("tekst nije UTF-8")}});
    std::string_view text(bytes);
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    RowRules rules(virmanColumns(connection));
    const std::size_t total = checkRows(text, rules, progress);

    // The second reading: the same rows, now known to be good, stored as they are read.
    std::vector<db::Value> row;
    connection.executeBatch(
        rules.insertSql(),
        [&](const db::Connection::RowSink& store) {
            Problems none;
            bool header = true;
            text::readCsvRecords(text, kLimits,
                                 [&](const std::vector<std::string>& fields, std::int64_t line) {
                                     if (std::exchange(header, false))
                                         return;
                                     rules.readRow(fields, line, row, none);
                                     store(row);
                                 });
        },
        [&](std::size_t done) {
            // Once every row is in, the commit is near or done: nothing may stop it then.
            if (progress.stored && done < total)
                progress.stored(done, total);
        });
    return total;
}

} // namespace exchange

#include "exchange/CsvIn.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "platform/Csv.h"
#include "platform/Errors.h"
#include "platform/Formats.h"
#include "platform/Paths.h"

#include <QStringDecoder>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

namespace exchange {
namespace {

constexpr platform::CsvLimits kLimits{4096, 1000};

std::string readFile(const std::string& path) {
    const std::filesystem::path file = platform::fileSystemPath(path);
    // Asked before opening: opening a pipe for reading waits for a writer.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec)
        throw platform::fileError("čitanje", path, platform::errorCodeText(ec));
    if (status.type() != std::filesystem::file_type::regular)
        throw platform::fileError("čitanje", path, "nije obična datoteka");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw platform::fileError("čitanje", path, "ne može se otvoriti");
    // Read in pieces up to one byte past the limit, which tells a file that is too large.
    std::string bytes;
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const auto limit = static_cast<std::size_t>(kMaxImportBytes);
    while (in && bytes.size() <= limit) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kPiece);
        in.read(bytes.data() + had, static_cast<std::streamsize>(kPiece));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        throw platform::fileError("čitanje", path, "greška pri čitanju");
    if (bytes.size() > limit)
        throw platform::fileError(
            "čitanje", path,
            "datoteka je veća od " + std::to_string(kMaxImportBytes / (std::int64_t{1024} * 1024)) +
                " MB");
    return bytes;
}

// Characters of UTF-8 text (the file is checked to be UTF-8 first).
std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    return n;
}

// One field of a row as its column takes it, or the reason it cannot.
class FieldReader {
public:
    explicit FieldReader(const db::FieldInfo& column) : m_column(column) {}

    db::Value read(const std::string& field, QString& reason) const {
        switch (m_column.type) {
        case db::FieldType::Text:
            if (characters(field) > static_cast<std::size_t>(m_column.length))
                reason = QStringLiteral("tekst ima %1 znakova, a kolona %2")
                             .arg(characters(field))
                             .arg(m_column.length);
            return field;
        case db::FieldType::Integer: {
            std::int64_t n = 0;
            if (wholeNumber(field, n))
                return n;
            reason = QStringLiteral("\"%1\" nije ceo broj").arg(QString::fromStdString(field));
            return {};
        }
        case db::FieldType::Numeric:
            if (auto d = decimal(field))
                return *d;
            reason = QStringLiteral("\"%1\" nije iznos sa najviše %2 decimale")
                         .arg(QString::fromStdString(field))
                         .arg(m_column.scale);
            return {};
        case db::FieldType::Date:
            if (auto d = platform::parseDate(field))
                return *d;
            reason =
                QStringLiteral("\"%1\" nije datum (dd.mm.gggg)").arg(QString::fromStdString(field));
            return {};
        default:
            reason = QStringLiteral("kolona se ne uvozi");
            return {};
        }
    }

private:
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

    // "1234.5", or with the thousands separator between groups of three: "1,234.50".
    std::optional<db::Decimal> decimal(std::string_view field) const {
        const auto& fs = platform::formatSettings();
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
        std::optional<db::Decimal> d = platform::parseDecimal(plain, m_column.scale, fs);
        constexpr std::int64_t kLimit = 1'000'000'000'000'000'000; // NUMERIC(18)
        if (d && (d->units >= kLimit || d->units <= -kLimit))
            return std::nullopt;
        return d;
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

} // namespace

QString ImportProblem::text() const {
    return column.isEmpty() ? QStringLiteral("red %1: %2").arg(line).arg(reason)
                            : QStringLiteral("red %1, %2: %3").arg(line).arg(column, reason);
}

ImportRefused::ImportRefused(std::vector<ImportProblem> problems)
    : std::runtime_error(QStringLiteral("Datoteka nije uvezena (grešaka: %1); ništa nije upisano.")
                             .arg(problems.size())
                             .toStdString()),
      m_problems(std::move(problems)) {}

std::size_t importCsv(db::Connection& connection, const std::string& path,
                      const ImportProgress& progress) {
    std::string bytes = readFile(path);
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoded only to be checked: the records are split on the bytes.
        const QString decoded =
            decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (decoder.hasError())
            throw ImportRefused({{1, {}, QStringLiteral("tekst nije UTF-8")}});
    }
    std::string_view text(bytes);
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    const std::vector<db::FieldInfo> table = virmanColumns(connection);
    std::vector<ImportProblem> problems;
    // For each field of the file: the column of VIRMAN it fills, or none (ID).
    std::vector<std::optional<std::size_t>> target;
    std::vector<std::size_t> stored; // the columns written, in the file's order
    bool header = true;
    std::vector<std::vector<db::Value>> rows;
    auto problem = [&](std::int64_t line, const QString& column, const QString& reason) {
        problems.push_back({line, column, reason});
    };
    const auto take = [&](const std::vector<std::string>& fields, std::int64_t line) {
        if (header) {
            header = false;
            std::set<QString> seen;
            for (const std::string& raw : fields) {
                const QString name = upperAscii(raw);
                std::optional<std::size_t> column;
                for (std::size_t c = 0; c < table.size(); ++c)
                    if (QString::fromStdString(table[c].name) == name)
                        column = c;
                if (!column)
                    problem(line, name, QStringLiteral("tabela VIRMAN nema tu kolonu"));
                else if (!seen.insert(name).second)
                    problem(line, name, QStringLiteral("kolona se ponavlja"));
                else if (name == QStringLiteral("ID"))
                    column.reset(); // a new order always gets a new ID
                else
                    stored.push_back(*column);
                target.push_back(column);
            }
            return;
        }
        if (fields.size() != target.size()) {
            problem(
                line, {},
                QStringLiteral("%1 polja, a kolona je %2").arg(fields.size()).arg(target.size()));
            return;
        }
        if (rows.size() >= kMaxImportRows) {
            problem(line, {}, QStringLiteral("više od %1 redova").arg(kMaxImportRows));
            throw ImportRefused(std::move(problems));
        }
        std::vector<db::Value> row;
        row.reserve(stored.size());
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!target[f])
                continue;
            const db::FieldInfo& column = table[*target[f]];
            QString reason;
            if (fields[f].empty() && column.type != db::FieldType::Text)
                reason = QStringLiteral("prazno polje");
            else
                row.push_back(FieldReader(column).read(fields[f], reason));
            if (!reason.isEmpty())
                problem(line, QString::fromStdString(column.name), reason);
        }
        rows.push_back(std::move(row));
        if (progress.checked && rows.size() % 4096 == 0)
            progress.checked(rows.size());
    };
    try {
        platform::readCsvRecords(text, kLimits, take);
    } catch (const platform::CsvError& e) {
        problem(e.line(), {}, QString::fromStdString(e.what()));
    }
    if (header)
        problem(1, {}, QStringLiteral("nema reda sa nazivima kolona"));
    if (!problems.empty())
        throw ImportRefused(std::move(problems));

    std::string sql;
    if (stored.empty()) {
        sql = "insert into virman default values";
    } else {
        std::string names;
        std::string marks;
        for (const std::size_t c : stored) {
            names += (names.empty() ? "" : ", ") + table[c].name;
            marks += marks.empty() ? "?" : ", ?";
        }
        sql = "insert into virman (" + names + ") values (" + marks + ")";
    }
    const std::size_t total = rows.size();
    connection.executeBatch(sql, rows, [&](std::size_t done) {
        if (progress.stored)
            progress.stored(done, total);
    });
    return total;
}

} // namespace exchange

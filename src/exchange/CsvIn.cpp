#include "exchange/CsvIn.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "exchange/CsvHeader.h"
#include "exchange/CsvRow.h"
#include "platform/Errors.h"
#include "platform/InputFile.h"
#include "text/Csv.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace exchange {
namespace {

constexpr text::CsvLimits kLimits{4096, 1000};
constexpr char kTable[] = "VIRMAN";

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

std::vector<db::FieldInfo> virmanColumns(db::Connection& connection) {
    db::Query q(connection);
    q.setSql(std::string("select first 0 * from ") + kTable);
    q.open();
    std::vector<db::FieldInfo> columns;
    for (std::size_t c = 0; c < q.fieldCount(); ++c)
        columns.push_back(q.field(c));
    q.close();
    return columns;
}

// The problems found so far: the first ones named, every one counted.
class Problems {
public:
    void add(ImportProblem problem) {
        if (m_listed.size() < kMaxListedProblems)
            m_listed.push_back(std::move(problem));
        ++m_count;
    }
    void add(const std::vector<ImportProblem>& problems) {
        for (const ImportProblem& p : problems)
            add(p);
    }
    bool empty() const { return m_count == 0; }
    [[noreturn]] void refuse() { throw ImportRefused(std::move(m_listed), m_count); }

private:
    std::vector<ImportProblem> m_listed;
    std::size_t m_count = 0;
};

struct Checked {
    std::optional<CsvHeader> header;
    std::size_t rows = 0;
};

// The first reading: the header, then every row checked. Throws ImportRefused.
Checked checkRows(std::string_view content, std::vector<db::FieldInfo> table,
                  const ImportProgress& progress) {
    Problems problems;
    Checked checked;
    std::vector<db::Value> values;
    std::vector<ImportProblem> found;
    try {
        text::readCsvRecords(
            content, kLimits, [&](const std::vector<std::string>& fields, std::int64_t line) {
                if (!checked.header) {
                    checked.header.emplace(std::move(table), fields, line);
                    problems.add(checked.header->problems());
                    return;
                }
                if (checked.rows >= kMaxImportRows) {
                    problems.add(
                        {line, {}, QStringLiteral("više od %1 redova").arg(kMaxImportRows)});
                    problems.refuse();
                }
                found.clear();
                convertRow(*checked.header, fields, line, values, found);
                problems.add(found);
                ++checked.rows;
                if (progress.checked && checked.rows % 4096 == 0)
                    progress.checked(checked.rows);
            });
    } catch (const text::CsvError& e) {
        problems.add({e.line(), {}, QString::fromStdString(e.what())});
    }
    if (!checked.header)
        problems.add({1, {}, QStringLiteral("nema reda sa nazivima kolona")});
    if (!problems.empty())
        problems.refuse();
    return checked;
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
    std::string_view content(bytes);
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);

    const Checked checked = checkRows(content, virmanColumns(connection), progress);
    const CsvHeader& header = *checked.header;

    // The second reading: the same rows, now known to be good, stored as they are read.
    std::vector<db::Value> row;
    std::vector<ImportProblem> none;
    connection.executeBatch(
        db::insertSql(kTable, header.storedColumns()),
        [&](const db::Connection::RowSink& store) {
            bool first = true;
            text::readCsvRecords(content, kLimits,
                                 [&](const std::vector<std::string>& fields, std::int64_t line) {
                                     if (std::exchange(first, false))
                                         return; // the header
                                     convertRow(header, fields, line, row, none);
                                     store(row);
                                 });
        },
        [&](std::size_t done) {
            // Once every row is in, the commit is near or done: nothing may stop it then.
            if (progress.stored && done < checked.rows)
                progress.stored(done, checked.rows);
        });
    return checked.rows;
}

} // namespace exchange

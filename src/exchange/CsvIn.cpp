#include "exchange/CsvIn.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "exchange/CodePage1250.h"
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

// The offset of the first byte that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included), or nullopt when every byte does.
// `sequences` tells whether a well-formed sequence of more than one byte came before it.
std::optional<std::size_t> firstNonUtf8Byte(std::string_view bytes, bool& sequences) {
    sequences = false;
    const auto byte = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned c = byte(i);
        if (c < 0x80U) {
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
            return i;
        }
        if (byte(i + 1) < low || byte(i + 1) > high)
            return i;
        for (std::size_t k = 2; k <= more; ++k)
            if ((byte(i + k) & 0xC0U) != 0x80U)
                return i;
        sequences = true;
        i += more + 1;
    }
    return std::nullopt;
}

// The spreadsheet's row of the byte at `offset`: line breaks inside quotes start no row.
std::int64_t rowAt(std::string_view content, std::size_t offset) {
    std::int64_t row = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < offset && i < content.size(); ++i) {
        if (content[i] == '"')
            quoted = !quoted;
        else if (content[i] == '\n' && !quoted)
            ++row;
    }
    return row;
}

[[noreturn]] void refuseAt(std::string_view content, std::size_t offset, const QString& reason) {
    throw ImportRefused({{rowAt(content, offset), {}, reason}});
}

// The file's text as UTF-8, without a byte-order mark. A file without the mark that is not
// UTF-8 is taken for Windows-1250 when recognising, unless well-formed UTF-8 sequences of
// letters stand in it before the bad byte: that is broken UTF-8, not another code page.
std::string utf8Text(std::string bytes, CsvEncoding encoding) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const bool bom = std::string_view(bytes).starts_with(kBom);
    if (bom)
        bytes.erase(0, kBom.size());
    bool sequences = false;
    const std::optional<std::size_t> bad =
        encoding == CsvEncoding::CodePage1250 ? std::nullopt : firstNonUtf8Byte(bytes, sequences);
    const bool codePage = encoding == CsvEncoding::CodePage1250 ||
                          (encoding == CsvEncoding::Recognised && bad && !bom && !sequences);
    if (!codePage) {
        if (bad)
            refuseAt(bytes, *bad, QStringLiteral("tekst nije UTF-8"));
        return bytes;
    }
    std::size_t at = 0;
    std::optional<std::string> text = utf8FromCodePage1250(bytes, at);
    if (!text)
        refuseAt(bytes, at,
                 QStringLiteral("bajt 0x%1 nije znak kodnog rasporeda Windows-1250")
                     .arg(QString::number(static_cast<unsigned char>(bytes[at]), 16).toUpper()));
    return std::move(*text);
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
Checked checkRows(std::string_view content, const text::CsvLimits& limits,
                  std::vector<db::FieldInfo> table, const ImportProgress& progress) {
    Problems problems;
    Checked checked;
    std::vector<db::Value> values;
    std::vector<ImportProblem> found;
    try {
        text::readCsvRecords(
            content, limits, [&](const std::vector<std::string>& fields, const text::CsvPlace& at) {
                const std::int64_t row = at.row;
                if (!checked.header) {
                    checked.header.emplace(std::move(table), fields, row);
                    problems.add(checked.header->problems());
                    return;
                }
                if (checked.rows >= kMaxImportRows) {
                    problems.add(
                        {row, {}, QStringLiteral("više od %1 redova").arg(kMaxImportRows)});
                    problems.refuse();
                }
                found.clear();
                convertRow(*checked.header, fields, row, values, found);
                problems.add(found);
                ++checked.rows;
                if (progress.checked && checked.rows % 4096 == 0)
                    progress.checked(checked.rows);
            });
    } catch (const text::CsvError& e) {
        problems.add({e.row(), {}, QString::fromStdString(e.what())});
    }
    if (!checked.header)
        problems.add({1, {}, QStringLiteral("nema reda sa nazivima kolona")});
    if (!problems.empty())
        problems.refuse();
    return checked;
}

} // namespace

QString spreadsheetColumn(std::size_t f) {
    QString name;
    for (std::size_t n = f + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
    return name;
}

QString ImportProblem::text() const {
    if (column.isEmpty())
        return QStringLiteral("red %1: %2").arg(row).arg(reason);
    if (!field)
        return QStringLiteral("red %1, %2: %3").arg(row).arg(column, reason);
    return QStringLiteral("red %1, kolona %2 (%3): %4")
        .arg(row)
        .arg(spreadsheetColumn(*field), column, reason);
}

ImportRefused::ImportRefused(std::vector<ImportProblem> problems, std::size_t count)
    : std::runtime_error(QStringLiteral("Datoteka nije uvezena (grešaka: %1); ništa nije upisano.")
                             .arg(std::max(count, problems.size()))
                             .toStdString()),
      m_problems(std::move(problems)), m_count(std::max(count, m_problems.size())) {}

std::size_t importCsv(db::Connection& connection, const std::string& path,
                      const ImportOptions& options) {
    const ImportProgress& progress = options.progress;
    const std::string text = utf8Text(readFile(path), options.encoding);
    const std::string_view content(text);
    text::CsvLimits limits = kLimits;
    limits.separator = text::csvSeparatorOf(content);

    const Checked checked = checkRows(content, limits, virmanColumns(connection), progress);
    const CsvHeader& header = *checked.header;

    // The second reading: the same rows, now known to be good, stored as they are read.
    std::vector<db::Value> row;
    std::vector<ImportProblem> none;
    connection.executeBatch(
        db::insertSql(kTable, header.storedColumns()),
        [&](const db::Connection::RowSink& store) {
            bool first = true;
            text::readCsvRecords(
                content, limits,
                [&](const std::vector<std::string>& fields, const text::CsvPlace& at) {
                    if (std::exchange(first, false))
                        return; // the header
                    convertRow(header, fields, at.row, row, none);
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

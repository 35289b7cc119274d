#pragma once
// Orders in from CSV: the file CsvOut writes, or any CSV whose header names some of the
// columns of VIRMAN (the rest take the table's defaults; ID is always new), as a spreadsheet
// in Serbia saves it too: ';' for a separator, Windows-1250, decimal commas. All or nothing:
// every row is checked before any is stored, and all are stored in one transaction. The
// stages: the file read and its encoding recognised (or checked), the header (CsvHeader),
// each row into values (CsvRow), the rows stored by db's INSERT of the header's columns.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace exchange {

// A row that cannot be stored: its row as a spreadsheet shows the file, the column, the
// reason (Serbian).
struct ImportProblem {
    ImportProblem() = default;
    ImportProblem(std::int64_t row, QString column, QString reason,
                  std::optional<std::size_t> field = std::nullopt)
        : row(row), column(std::move(column)), reason(std::move(reason)), field(field) {}

    std::int64_t row = 0;
    QString column; // the column's name; empty for the row as a whole
    QString reason;
    std::optional<std::size_t> field; // the column's place in the row, from 0
    // "red 5, kolona C (IZNOS): …", "red 5: …"
    QString text() const;
};

// The name a spreadsheet gives the column of a row's field `f` (from 0): A … Z, AA, AB …
QString spreadsheetColumn(std::size_t f);

// The file was refused; nothing was stored.
class ImportRefused : public std::runtime_error {
public:
    // `count`: every problem found, of which `problems` holds the first (at least one).
    explicit ImportRefused(std::vector<ImportProblem> problems, std::size_t count = 0);
    const std::vector<ImportProblem>& problems() const { return m_problems; }
    std::size_t count() const { return m_count; }

private:
    std::vector<ImportProblem> m_problems;
    std::size_t m_count;
};

// Problems an import names at most; the rest are counted. Their text would otherwise grow
// past the file's size when every short row is bad.
inline constexpr std::size_t kMaxListedProblems = 1000;

// Limits of an import: past them the file is refused before anything is read further.
inline constexpr std::int64_t kMaxImportBytes = std::int64_t{512} * 1024 * 1024;
inline constexpr std::size_t kMaxImportRows = 10'000'000;

struct ImportProgress {
    // Rows checked so far while reading; rows stored so far of `total` while storing (not
    // told once all are, when stopping could no longer leave the database untouched).
    std::function<void(std::size_t done)> checked;
    std::function<void(std::size_t done, std::size_t total)> stored;
};

enum class CsvEncoding {
    Recognised, // UTF-8 when the file is (or has a byte-order mark), Windows-1250 otherwise
    Utf8,
    CodePage1250,
};

struct ImportOptions {
    CsvEncoding encoding = CsvEncoding::Recognised;
    ImportProgress progress;
};

// Reads `path` (a leading UTF-8 byte-order mark skipped; ',' or ';' between the fields, as
// the header line has) and stores its orders in one transaction. Returns how many were stored.
// Throws ImportRefused with every bad row, platform::IoError when the file cannot be read,
// db::DatabaseError from the database (in each case nothing is stored); what a progress callback
// throws passes, and rolls back. The file is read twice, to check every row and then to store them
// one by one: besides the file's bytes the import holds one row at a time.
std::size_t importCsv(db::Connection& connection, const std::string& path,
                      const ImportOptions& options = {});

} // namespace exchange

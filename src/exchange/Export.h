#pragma once
// Orders out to a file: the three e-banking formats and CSV. All or nothing: a file with
// any refused order is not written, and every refusal is named; the file is replaced whole
// (platform::AtomicFile).

#include "exchange/Asseco.h"
#include "orders/OrderList.h"
#include "platform/AtomicFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Query;
}

namespace exchange {

enum class Format { Halcom, Asseco, Rol, Csv };

// "halcom", "asseco", "rol", "csv"; nullopt for anything else.
std::optional<Format> formatNamed(std::string_view name);

struct ExportOptions {
    Format format = Format::Csv;
    // Only this payer account's orders go into the file (as written on the form or as 18
    // digits). Empty: every order of the list, which must then be of one payer account
    // in a bank file.
    QString payerAccount;
    AssecoOptions asseco;
    // Only these rows of the list (a selection in the grid, fetched rows ascending); none:
    // every order of the list.
    orders::RowWalk::Rows rows;
    // CSV only: as a spreadsheet set up for Serbia opens it (CsvOut's csvText).
    bool forSpreadsheet = false;
    // Hears after each order read how many are; what it throws (a stop) ends the export
    // with no file written.
    std::function<void(std::size_t read)> progress;
    // Runs the writing of the file, once its bytes are ready.
    platform::StepRunner finish;
};

// The file was not written; `reasons` says why, one line each (Serbian).
class ExportRefused : public std::runtime_error {
public:
    explicit ExportRefused(QStringList reasons);
    const QStringList& reasons() const { return m_reasons; }

private:
    QStringList m_reasons;
};

// The payer accounts of the list's orders a bank file can be for: each valid account once,
// as 18 digits, in list order; and the IDs of the orders without one (no account, or one
// that is not valid), which no bank file takes. The list is read in place.
struct PayerAccounts {
    QStringList accounts;
    std::vector<std::int64_t> withoutAccount;
};
// `progress` as ExportOptions::progress.
PayerAccounts payerAccounts(db::Query& list, const orders::RowWalk::Rows& rows = std::nullopt,
                            const std::function<void(std::size_t read)>& progress = {});

// Writes the orders of the open `list` to `path` in `options.format`; returns how many
// went in. A bank file refuses orders its format cannot carry (ExportRefused, with each
// order, column and reason) and a list of several payer accounts without a chosen one;
// CSV is the table itself and takes every order. A pending edit is stored first, so the
// file holds what the user sees. Throws platform::IoError when the file cannot be written
// (the old one then stays).
std::size_t exportOrders(db::Query& list, const ExportOptions& options, const std::string& path);

} // namespace exchange

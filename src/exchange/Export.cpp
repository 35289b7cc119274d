/*
 * Takes an open order list to a file on disk, as CSV or as one of three bank formats. exportOrders
 * settles the chosen payer account first and then splits: CSV text is built in place through a row
 * filter, while a bank format reads the orders into memory, narrows them to one account and
 * converts each under the format's limits. Reasons for refusal are gathered across the orders and
 * thrown together before any bytes are built, so both paths reach write only with complete
 * content. payerAccounts is a separate walk of the same list that finds which accounts a bank file
 * could be made for.
 */
#include "exchange/Export.h"

#include "db/Query.h"
#include "exchange/CsvOut.h"
#include "exchange/Halcom.h"
#include "exchange/Rol.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "orders/StoredOrder.h"
#include "platform/AtomicFile.h"

#include <QSet>
#include <algorithm>

namespace exchange {
namespace {

// An account as the one-account rule compares it.
QString accountKey(const QString& written) {
    // A valid account compares by its digits, however it was written; any other keeps its trimmed
    // text, so every row still has a key to compare.
    return validAccount(written).value_or(written.trimmed());
}

FieldLimits limitsOf(Format format) {
    switch (format) {
    case Format::Halcom:
        return halcomLimits();
    case Format::Asseco:
        return assecoLimits();
    case Format::Rol:
        return rolLimits();
    case Format::Csv:
        break;
    }
    // Csv ends up here with no limits set; exportOrders returns from its CSV branch before asking
    // for any.
    return {};
}

QByteArray bankFile(Format format, const std::vector<BankOrder>& orders,
                    const ExportOptions& options) {
    switch (format) {
    case Format::Halcom:
        return halcomFile(orders);
    case Format::Asseco:
        return assecoFile(orders, options.asseco);
    case Format::Rol:
        return rolFile(orders);
    case Format::Csv:
        break;
    }
    return {};
}

// The file-wide limits of a Halcom file: its summary record's count and total.
void checkHalcomTotals(const std::vector<BankOrder>& orders, QStringList& reasons) {
    // Sums only the orders that bankOrder accepted, so when others were refused, the count and
    // total reported here leave those out.
    std::int64_t total = 0;
    for (const BankOrder& o : orders)
        total += o.amount;
    if (orders.size() > kHalcomMaxOrders)
        reasons << QStringLiteral("datoteka može imati najviše %1 naloga, a izvozi se %2")
                       .arg(kHalcomMaxOrders)
                       .arg(orders.size());
    // Amounts are in hundredths: 999999999999999 is 9999999999999.99, with 13 digits before the
    // decimals, and still passes; one more hundredth needs a fourteenth digit.
    if (total >= 1'000'000'000'000'000)
        reasons << QStringLiteral("zbir iznosa ima više od 13 cifara pre decimala");
}

// An empty result means no account was chosen. An invalid choice throws instead of turning into an
// empty one, which would export every payer's orders.
QString chosenAccount(const ExportOptions& options) {
    if (options.payerAccount.isEmpty())
        return {};
    if (auto digits = validAccount(options.payerAccount))
        return *digits;
    throw ExportRefused({QStringLiteral("račun platioca \"%1\" nije 18 cifara sa ispravnim "
                                        "kontrolnim brojem")
                             .arg(options.payerAccount)});
}

// Every order of the list, read in place.
std::vector<orders::StoredOrder> storedOrders(db::Query& list, const orders::RowWalk::Rows& only,
                                              const std::function<void(std::size_t)>& progress) {
    const orders::OrderColumns columns(list);
    std::vector<orders::StoredOrder> rows;
    for (orders::RowWalk walk(list, only); !walk.atEnd(); walk.next()) {
        rows.push_back(orders::readOrder(list, columns, walk.row()));
        if (progress)
            progress(rows.size());
    }
    return rows;
}

void write(const std::string& path, const char* bytes, std::size_t size,
           const platform::StepRunner& runner) {
    // The commit comes last, so an exception while writing skips it and the file already at the
    // path is not replaced.
    platform::runStep(runner, [&] {
        platform::AtomicFile out(path);
        out.write(std::string_view(bytes, size));
        out.commit();
    });
}

} // namespace

// The base class is initialised before m_reasons, so the message is built while the list is still
// whole; moving it any earlier would empty it. One reason becomes the message itself, several give
// only their number.
ExportRefused::ExportRefused(QStringList reasons)
    : std::runtime_error(QStringLiteral("Datoteka nije upisana: %1")
                             .arg(reasons.size() == 1
                                      ? reasons.front()
                                      : QStringLiteral("razloga ima %1").arg(reasons.size()))
                             .toStdString()),
      m_reasons(std::move(reasons)) {}

std::optional<Format> formatNamed(std::string_view name) {
    if (name == "halcom")
        return Format::Halcom;
    if (name == "asseco")
        return Format::Asseco;
    if (name == "rol")
        return Format::Rol;
    if (name == "csv")
        return Format::Csv;
    return std::nullopt;
}

PayerAccounts payerAccounts(db::Query& list, const orders::RowWalk::Rows& rows,
                            const std::function<void(std::size_t read)>& progress) {
    // Two columns of each order, not the whole order: the list may be long.
    const orders::OrderColumns columns(list);
    const std::size_t column = columns[orders::Column::PayerAccount];
    // Unlike the account column, the ID column may be absent from the list.
    const std::optional<std::size_t> idColumn = columns.find(orders::Column::Id);
    PayerAccounts out;
    QSet<QString> seen; // one lookup an order, however many accounts the list holds
    std::size_t read = 0;
    for (orders::RowWalk walk(list, rows); !walk.atEnd(); walk.next()) {
        const std::optional<QString> account =
            validAccount(QString::fromStdString(db::valueToText(list.valueAt(walk.row(), column))));
        if (!account) {
            const db::Value id = idColumn ? list.valueAt(walk.row(), *idColumn) : db::Value{};
            // 0 stands in when the ID is absent or not a whole number, so the vector still has one
            // entry for each order without a valid account.
            out.withoutAccount.push_back(
                std::holds_alternative<std::int64_t>(id) ? std::get<std::int64_t>(id) : 0);
        } else if (!seen.contains(*account)) {
            // The set answers whether an account was met before; the string list keeps the order
            // of first appearance.
            seen.insert(*account);
            out.accounts << *account;
        }
        if (progress)
            progress(++read);
    }
    return out;
}

std::size_t exportOrders(db::Query& list, const ExportOptions& options, const std::string& path) {
    const QString account = chosenAccount(options);
    if (options.format == Format::Csv) {
        const std::size_t payer = orders::OrderColumns(list)[orders::Column::PayerAccount];
        std::size_t rows = 0;
        std::size_t read = 0;
        std::function<bool(std::size_t)> keep;
        // With nothing to filter or report, keep stays empty and csvText takes every row without
        // calling it.
        if (!account.isEmpty() || options.rows || options.progress)
            keep = [&](std::size_t r) {
                // Counted before the filters, so progress tells rows read, not rows kept:
                // selecting rows 2 and 5 of a list of 8 gives eight calls and two lines.
                if (options.progress)
                    options.progress(++read);
                // The binary search relies on options.rows being in ascending order; unsorted, it
                // could miss selected rows.
                if (options.rows &&
                    !std::binary_search(options.rows->begin(), options.rows->end(), r))
                    return false;
                return account.isEmpty() || accountKey(QString::fromStdString(db::valueToText(
                                                list.valueAt(r, payer)))) == account;
            };
        // No row kept is not an error here: the file then holds just the header line and 0 is
        // returned. A bank format refuses an empty result.
        const std::string text = csvText(list, keep, rows, options.forSpreadsheet);
        write(path, text.data(), text.size(), options.finish);
        return rows;
    }

    std::vector<orders::StoredOrder> rows = storedOrders(list, options.rows, options.progress);
    if (!account.isEmpty())
        std::erase_if(rows, [&](const orders::StoredOrder& r) {
            return accountKey(r.payerAccount) != account;
        });
    if (rows.empty())
        throw ExportRefused({account.isEmpty()
                                 ? QStringLiteral("lista nema nijedan nalog")
                                 : QStringLiteral("lista nema nijedan nalog sa računa platioca %1")
                                       .arg(dashedAccount(account))});
    // An order without a valid account is refused on its own below, by its ID.
    QStringList accounts;
    for (const orders::StoredOrder& r : rows)
        if (const std::optional<QString> key = validAccount(r.payerAccount);
            key && !accounts.contains(*key))
            accounts << *key;
    // No valid account at all passes this check, since each such order gets its own refusal from
    // bankOrder.
    if (accounts.size() > 1)
        throw ExportRefused({QStringLiteral("nalozi su sa %1 računa platioca (%2); datoteka je za "
                                            "jedan račun: izaberite ga")
                                 .arg(accounts.size())
                                 .arg(accounts.join(QStringLiteral(", ")))});

    const FieldLimits limits = limitsOf(options.format);
    std::vector<Refusal> refusals;
    std::vector<BankOrder> orders;
    orders.reserve(rows.size());
    // A refused order does not stop the loop, so one attempt names the problems of all the orders.
    for (const auto& row : rows)
        if (std::optional<BankOrder> o = bankOrder(row, limits, refusals))
            orders.push_back(std::move(*o));
    QStringList reasons;
    for (const Refusal& r : refusals)
        reasons << r.text();
    if (options.format == Format::Halcom)
        checkHalcomTotals(orders, reasons);
    if (!reasons.isEmpty())
        throw ExportRefused(reasons);
    const QByteArray bytes = bankFile(options.format, orders, options);
    write(path, bytes.constData(), static_cast<std::size_t>(bytes.size()), options.finish);
    return orders.size();
}

} // namespace exchange

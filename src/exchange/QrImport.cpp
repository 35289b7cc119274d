/*
 * Imports orders from QR codes in two stages. Scanning collects codes and refused inputs in a
 * QrFound without touching the order list; storing then checks each code, appends an order for it
 * or records why not, and finally reloads the list at the last new order. A refusal concerns one
 * input or code and the work goes on, while any other standard exception during storing ends the
 * loop and is handed back in the result.
 */
#include "exchange/QrImport.h"

#include "db/Query.h"
#include "exchange/QrOrder.h"
#include "orders/Commands.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "orders/StoredOrder.h"

namespace exchange {
namespace {

// Why the values do not fit the columns that keep them, or nothing.
QString tooLong(const db::Query& list, const QrOrder& qr) {
    // A column length of 0 or less sets no bound. Only the first field that is too long is
    // reported.
    const orders::OrderColumns columns(list);
    for (const QrField& f : qr.given) {
        const int length = list.field(columns[f.column]).length;
        if (length > 0 && qr.order.text(f.column).size() > length)
            return QStringLiteral("%1 ima više od %2 znakova, koliko prima nalog")
                .arg(f.name)
                .arg(length);
    }
    return {};
}

std::string storeOrder(orders::OrderList& list, const QrOrder& qr) {
    std::vector<orders::Column> written;
    written.reserve(qr.given.size() + 1);
    for (const QrField& f : qr.given)
        written.push_back(f.column);
    // The amount is a number and not among the `given` texts, so it is added by hand; it is
    // written even when it is 0.
    written.push_back(orders::Column::Amount);
    return orders::appendOrder(list, [&](db::Query& row) {
        orders::writeOrder(row, orders::OrderColumns(row), qr.order, written);
    });
}

QString refusalLine(const QrSource& source, const QString& reason) {
    return describe(source) + QStringLiteral(": ") + reason;
}

// One input read whole: a failure, or no code at all, refuses it.
void scanInto(const QrSource& input, const std::function<std::vector<ScannedCode>()>& scan,
              QrFound& found) {
    try {
        std::vector<ScannedCode> codes = scan();
        if (codes.empty())
            found.refused.push_back(
                {input, refusalLine(input, QStringLiteral("nije pronađen nijedan QR kod"))});
        for (ScannedCode& c : codes)
            found.codes.push_back(std::move(c));
    } catch (const QrReadError& e) {
        // The message already names the file, so refusalLine is not used. Exceptions of other
        // types, such as one `checkpoint` throws to stop, pass through and end the whole scan.
        found.refused.push_back({input, QString::fromUtf8(e.what())});
    }
}

} // namespace

QrFound scanQrFiles(const QStringList& paths, const std::function<void()>& checkpoint) {
    QrFound found;
    for (const QString& path : paths) {
        // importQrFiles passes an empty function by default, and calling that would throw.
        if (checkpoint)
            checkpoint();
        scanInto(
            {path, 0}, [&] { return scanFile(path, checkpoint); }, found);
    }
    return found;
}

QrFound scanQrImage(const QImage& image, const QString& name,
                    const std::function<void()>& checkpoint) {
    QrFound found;
    const QrSource source{name, 0};
    scanInto(
        source, [&] { return scanImage(image, source, checkpoint); }, found);
    return found;
}

QrImport storeQrCodes(orders::OrderList& list, QrFound found) {
    QrImport result;
    result.refused = std::move(found.refused);
    for (std::size_t i = 0; i < found.codes.size(); ++i) {
        const ScannedCode& code = found.codes[i];
        try {
            const QrReading reading = readQrOrder(code.bytes);
            // An empty reason is what lets the order be stored, so a reading without an order must
            // carry a refusal.
            QString reason =
                reading.order ? tooLong(list.query(), *reading.order) : reading.refusal;
            if (!reason.isEmpty()) {
                result.refused.push_back({code.source, refusalLine(code.source, reason)});
                continue;
            }
            result.stored.push_back({code.source, storeOrder(list, *reading.order)});
        } catch (const std::exception&) {
            // The orders stored before it stay stored: the caller says which they are.
            result.failure = std::current_exception();
            // Counts the failed code too: if the fourth of ten fails, `i` is 3 and 7 are unstored.
            result.unstored = found.codes.size() - i;
            break;
        }
    }
    if (!result.stored.empty()) {
        try {
            orders::reloadAtOrder(list, result.stored.back().id);
        } catch (const std::exception&) {
            // The first error is kept. If only the reload fails, `failure` is set while `unstored`
            // stays 0.
            if (!result.failure)
                result.failure = std::current_exception();
        }
    }
    return result;
}

QrImport importQrFiles(orders::OrderList& list, const QStringList& paths,
                       const std::function<void()>& checkpoint) {
    // Storing gets no checkpoint, so once it starts it cannot be stopped that way.
    return storeQrCodes(list, scanQrFiles(paths, checkpoint));
}

} // namespace exchange

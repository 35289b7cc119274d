#pragma once
// New orders from bills' QR codes, the same for the window and the tool: every valid K:PR
// code becomes an order as "Dodaj" makes one, and the last of them becomes current.

#include "exchange/QrDecode.h"

#include <QStringList>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class QImage;

namespace orders {
class OrderList;
}

namespace exchange {

struct QrImport {
    struct Stored {
        QrSource source;
        std::string id; // the new order's
    };
    struct Refused {
        QrSource source;
        QString message; // Serbian, naming the file (and page)
    };
    std::vector<Stored> stored;   // in the order of the files, their pages, their codes
    std::vector<Refused> refused; // codes, and files that could not be read or hold none
    // The error that stopped the storing part way, if one did; the orders in `stored` stay
    // stored, the `unstored` codes from the one that failed on are not.
    std::exception_ptr failure;
    std::size_t unstored = 0;
};

// What reading found, before anything is stored: the codes, and the inputs refused whole.
struct QrFound {
    std::vector<ScannedCode> codes;
    std::vector<QrImport::Refused> refused;
};

// The reading stage alone, safe on a thread of its own (it touches no order list):
// `checkpoint` runs often and may throw to stop.
QrFound scanQrFiles(const QStringList& paths, const std::function<void()>& checkpoint);
QrFound scanQrImage(const QImage& image, const QString& name,
                    const std::function<void()>& checkpoint);

// The storing stage: an order for each valid code, the list reopened at the last one. An
// error stops it (QrImport::failure) with what was stored before it kept and listed.
QrImport storeQrCodes(orders::OrderList& list, QrFound found);

// Both stages: reads every file first (`checkpoint` may throw to stop before anything is
// stored), then stores an order for each valid code and reopens the list at
// the last one. A refused code stores nothing; the others are stored all the same.
QrImport importQrFiles(orders::OrderList& list, const QStringList& paths,
                       const std::function<void()>& checkpoint = {});

} // namespace exchange

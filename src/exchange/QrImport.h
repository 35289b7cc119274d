#pragma once
// New orders from bills' QR codes, the same for the window and the tool: every valid K:PR
// code becomes an order as "Dodaj" makes one, and the last of them becomes current.

#include "exchange/QrDecode.h"

#include <QStringList>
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
};

// Reads every file first (`checkpoint` runs between pages and may throw to stop before
// anything is stored), then stores an order for each valid code and reopens the list at
// the last one. A refused code stores nothing; the others are stored all the same.
QrImport importQrFiles(orders::OrderList& list, const QStringList& paths,
                       const std::function<void()>& checkpoint = {});

// The same for an image in memory; `name` says where it came from.
QrImport importQrImage(orders::OrderList& list, const QImage& image, const QString& name);

} // namespace exchange

#pragma once
// Bills' NBS IPS QR codes into new orders from the window: an image or PDF dropped on it, an
// image pasted with Ctrl+V, or the grid menu's "Novi nalog iz QR koda…".

#include "main/Deliver.h"

class QMenu;
class QWidget;

namespace orders {
class OrderList;
}

namespace mainwindow {

class Dialogs;

// What the import uses of the window.
struct QrImportTarget {
    QWidget& window; // takes the drops and pastes; the progress window's parent
    orders::OrderList& orderList;
    Dialogs& dialogs;
    Deliver deliver;
};

// Lets the window and its controls take dropped files and images, and Ctrl+V of an image
// (text is pasted as before).
void installQrDrop(const QrImportTarget& target);

// "Novi nalog iz QR koda…": asks for images or PDFs and makes their orders.
void addQrImportAction(QMenu& menu, const QrImportTarget& target);

} // namespace mainwindow

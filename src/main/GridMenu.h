#pragma once
// The order grid's context menu: the list out to an e-banking file or CSV, orders in from
// CSV or from bills' QR codes. One function fills it, so each new entry is one more line
// there.

#include "main/Deliver.h"
#include "orders/OrderList.h"
#include "orders/Repeat.h"

#include <functional>

class QMenu;
class QWidget;

namespace mainwindow {

class Dialogs;

// What the grid's commands use of the window.
struct GridCommands {
    QWidget& window; // the progress windows' parent
    orders::OrderList& orderList;
    Dialogs& dialogs;
    Deliver deliver;
    // Opens the list again as the filter edits select it (new orders then show).
    std::function<void()> refilter;
};

// "Izvezi…": the list, or only `rows` of it, out to a file the user chooses.
void exportList(const GridCommands& commands, const orders::RowWalk::Rows& rows = std::nullopt);
// "Ponovi naloge…" of `rows` (the list as filtered, or a selection).
void repeatSet(const GridCommands& commands, const orders::ListRows& rows);

// Adds the grid's commands to `menu`; each runs as an event of the window does (an error
// goes to the default error display).
void fillGridMenu(QMenu& menu, const GridCommands& commands);

} // namespace mainwindow

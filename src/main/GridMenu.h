#pragma once
// The order grid's context menu: the list out to an e-banking file or CSV, orders in from
// CSV or from bills' QR codes. One function fills it, so each new entry is one more line
// there.

class QMenu;

namespace mainwindow {

class Tfmain;

// Adds the grid's commands to `menu`; each runs as an event of the window does (an error
// goes to the default error display).
void fillGridMenu(QMenu& menu, Tfmain& window);

} // namespace mainwindow

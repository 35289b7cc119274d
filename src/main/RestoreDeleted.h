#pragma once
// "Vrati obrisani nalog" (Ctrl+Z, and in the grid's menu): the orders deleted last, by
// "Briši" or in the grid, put back one at a time with every value as it was. In a text field
// Ctrl+Z stays the field's own undo.

#include "main/Deliver.h"
#include "orders/DeletedOrders.h"

#include <QObject>

class QAction;
class QWidget;

namespace mainwindow {

class Dialogs;

class RestoreDeleted : public QObject {
    Q_OBJECT
public:
    // The action's object name; the grid's menu shows the window's action under it.
    static QString actionName();

    // A child of `window`, whose Ctrl+Z it takes; watches `list` for deletions.
    RestoreDeleted(QWidget& window, orders::OrderList& list, Dialogs& dialogs, Deliver deliver);

    QAction* action() const { return m_action; }

private:
    void restore();

    orders::DeletedOrders m_deleted;
    Dialogs& m_dialogs;
    Deliver m_deliver;
    QAction* m_action;
};

} // namespace mainwindow

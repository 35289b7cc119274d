/*
 * Offers a window-wide undo of deletions as an action with the standard undo shortcut. Each
 * trigger runs restore() through m_deliver, which asks m_deleted for one order, so repeated use
 * walks back through the deletions. The object and its action are both children of the window.
 */
#include "main/RestoreDeleted.h"

#include "main/Dialogs.h"

#include <QAction>
#include <QWidget>

namespace mainwindow {

QString RestoreDeleted::actionName() {
    return QStringLiteral("restoreDeletedAction");
}

RestoreDeleted::RestoreDeleted(QWidget& window, orders::OrderList& list, Dialogs& dialogs,
                               Deliver deliver)
    : QObject(&window), m_deleted(list), m_dialogs(dialogs), m_deliver(std::move(deliver)),
      m_action(new QAction(QStringLiteral("Vrati obrisani nalog"), &window)) {
    m_action->setObjectName(actionName());
    m_action->setShortcut(QKeySequence::Undo);
    m_action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(m_action);
    connect(m_action, &QAction::triggered, this, [this] { m_deliver([this] { restore(); }); });
}

void RestoreDeleted::restore() {
    using Outcome = orders::DeletedOrders::Outcome;
    // Two outcomes bring a message, since nothing changed in the list to show for the command. Any
    // other outcome is left without one.
    const orders::DeletedOrders::Restore done = m_deleted.restoreLast();
    if (done.outcome == Outcome::NothingDeleted)
        m_dialogs.message(QStringLiteral("Nema obrisanih naloga za vraćanje."));
    else if (done.outcome == Outcome::IdTaken)
        m_dialogs.message(QStringLiteral("Nalog ID %1 je već u bazi (vraćen je na drugom mestu); "
                                         "ništa nije upisano.")
                              .arg(QString::fromStdString(done.id)));
}

} // namespace mainwindow

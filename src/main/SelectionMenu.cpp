/*
 * Builds a submenu whose commands work on the selected orders instead of the whole list: one entry
 * for each print button, then export and repeat. Each handler runs inside the grid's deliver,
 * reads the selection at the moment of the click and stops when it is empty.
 */
#include "main/SelectionMenu.h"

#include "main/Dialogs.h"

#include <QMenu>
#include <QPushButton>

namespace mainwindow {
namespace {

// Tells the user when nothing is selected, so callers just skip their work on an empty result.
std::vector<std::size_t> chosen(const SelectionCommands& commands) {
    std::vector<std::size_t> rows = commands.selectedRows();
    if (rows.empty())
        commands.grid.dialogs.message(QStringLiteral("Nijedan nalog nije izabran."));
    return rows;
}

} // namespace

void addSelectionMenu(QMenu& menu, const SelectionCommands& commands) {
    QMenu* only = menu.addMenu(QStringLiteral("Samo izabrane naloge"));
    only->setObjectName(QStringLiteral("selectionMenu"));
    for (QPushButton* button : commands.printButtons) {
        QAction* action = only->addAction(button->text());
        action->setObjectName(button->objectName() + QStringLiteral("Selection"));
        // The commands are captured by value because the handler runs long after this function has
        // returned; the button is a bare pointer and must still exist then.
        QObject::connect(action, &QAction::triggered, &commands.grid.window, [commands, button] {
            commands.grid.deliver([&] {
                if (const std::vector<std::size_t> rows = chosen(commands); !rows.empty())
                    commands.print(button, rows);
            });
        });
    }
    QAction* exportAction = only->addAction(QStringLiteral("Izvezi…"));
    exportAction->setObjectName(QStringLiteral("exportSelectionAction"));
    QObject::connect(exportAction, &QAction::triggered, &commands.grid.window, [commands] {
        commands.grid.deliver([&] {
            if (std::vector<std::size_t> rows = chosen(commands); !rows.empty())
                exportList(commands.grid, std::move(rows));
        });
    });
    QAction* repeatAction = only->addAction(QStringLiteral("Ponovi naloge…"));
    repeatAction->setObjectName(QStringLiteral("repeatSelectionAction"));
    QObject::connect(repeatAction, &QAction::triggered, &commands.grid.window, [commands] {
        commands.grid.deliver([&] {
            // The rows are wrapped in ListRows to tell repeatSet() which set of orders to repeat.
            if (std::vector<std::size_t> rows = chosen(commands); !rows.empty())
                repeatSet(commands.grid, orders::ListRows{std::move(rows)});
        });
    });
}

} // namespace mainwindow

#pragma once
// The grid menu's "Samo izabrane naloge": the rows selected in the grid (Ctrl, Shift)
// printed with any of the four templates or exported, read in place: the current row and
// the list stay as they were.

#include "main/GridMenu.h"

#include <cstddef>
#include <functional>
#include <vector>

class QMenu;
class QPushButton;

namespace mainwindow {

struct SelectionCommands {
    GridCommands grid;
    // The selected rows, once a pending edit is settled (a dropped blank row would move them).
    std::function<std::vector<std::size_t>()> selectedRows;
    // The print buttons, whose captions the entries take; `print` prints the rows as its
    // button prints the list.
    std::vector<QPushButton*> printButtons;
    std::function<void(QPushButton* button, const std::vector<std::size_t>& rows)> print;
};

void addSelectionMenu(QMenu& menu, const SelectionCommands& commands);

} // namespace mainwindow

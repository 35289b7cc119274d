#pragma once
// The line under the grid's rows: how many orders the list holds and their total amount,
// and the same of the selected rows when more than one is selected. The list's totals are counted
// beside the window (orders::TotalsCounter) each time the list opens or this desk changes
// it, so no keystroke waits for them; the selection's come from its fetched rows.

#include "db/Query.h"
#include "orders/TotalsCounter.h"
#include "store/ConnectionSettings.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;

namespace widgets {
class DBGrid;
}

namespace mainwindow {

class TotalsLine : public QObject, private db::QueryListener {
    Q_OBJECT
public:
    // The line's object name.
    static QString labelName();

    // A child of `grid`, over the list shown in it; `settings` gives the settings of the
    // counter's own connection when it first counts.
    TotalsLine(widgets::DBGrid& grid, orders::OrderList& list,
               std::function<store::ConnectionSettings()> settings);
    ~TotalsLine() override;

    QLabel* label() const { return m_label; }

private:
    void queryReset() override { listChanged(); }
    void rowRemoved(std::size_t /*row*/) override { listChanged(); }
    void rowChanged(std::size_t row) override;
    void listChanged();
    void refresh();
    void counted(std::uint64_t request, const std::optional<orders::ListTotals>& totals,
                 const QString& failure);
    void show();

    widgets::DBGrid& m_grid;
    orders::OrderList& m_list;
    std::function<store::ConnectionSettings()> m_settings;
    std::unique_ptr<orders::TotalsCounter> m_counter;
    QLabel* m_label;
    // Changes of one handler come together: one count after it, not one each.
    QTimer m_later;
    bool m_listChanged = false;
    enum class State { None, Counting, Counted, Failed } m_state = State::None;
    orders::ListTotals m_totals;
    QString m_failure;
};

} // namespace mainwindow

#pragma once
// Gives the order list its index (orders::ListIndex) once it is read beside the window:
// the first time the list opens, and again whenever the list drops the one it had. The list
// then reopens from the index where it stands, unless the user is in the middle of
// something (an edit, an open cell, a selection, a dialog): then the next filter takes it.

#include "db/Query.h"
#include "orders/ListIndexLoader.h"
#include "store/ConnectionSettings.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace widgets {
class DBGrid;
}
namespace orders {
class OrderList;
}

namespace mainwindow {

class ListIndexLink : public QObject, private db::QueryListener {
    Q_OBJECT
public:
    // A child of `grid`, over the list shown in it; `settings` gives the settings of the
    // loader's own connection.
    ListIndexLink(widgets::DBGrid& grid, orders::OrderList& list,
                  std::function<store::ConnectionSettings()> settings);
    ~ListIndexLink() override;

    // Whether the list has its index now, and whether one is being read (for the tests and
    // the benches).
    bool ready() const;
    bool loading() const { return m_loading; }
    // The window is about to read orders: the read beside it pauses (ListIndexLoader).
    void giveWay(std::chrono::milliseconds quiet = orders::ListIndexLoader::kQuiet);

private:
    void queryReset() override;
    void rowsFetched(std::size_t first, std::size_t count) override;
    void load();
    void arrived(const std::shared_ptr<orders::ListIndex>& index);

    widgets::DBGrid& m_grid;
    orders::OrderList& m_list;
    std::function<store::ConnectionSettings()> m_settings;
    std::unique_ptr<orders::ListIndexLoader> m_loader;
    bool m_asked = false;
    bool m_loading = false;
};

} // namespace mainwindow

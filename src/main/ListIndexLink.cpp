#include "main/ListIndexLink.h"

#include "orders/OrderList.h"
#include "widgets/DBGrid.h"

#include <QApplication>

namespace mainwindow {

ListIndexLink::ListIndexLink(widgets::DBGrid& grid, orders::OrderList& list,
                             std::function<store::ConnectionSettings()> settings)
    : QObject(&grid), m_grid(grid), m_list(list), m_settings(std::move(settings)) {
    m_list.query().addListener(this);
}

ListIndexLink::~ListIndexLink() {
    m_list.query().removeListener(this);
    m_loader.reset(); // before the members its thread reports to
    m_list.setIndex(nullptr, {});
}

bool ListIndexLink::ready() const {
    return m_list.hasIndex();
}

void ListIndexLink::queryReset() {
    if (!m_asked && m_list.query().isOpen()) {
        m_asked = true;
        load();
        return;
    }
    // A filter typed, a list reopened: the next one is likely to follow soon.
    giveWay();
}

void ListIndexLink::rowsFetched(std::size_t /*first*/, std::size_t /*count*/) {
    giveWay(); // the grid scrolled on
}

void ListIndexLink::giveWay(std::chrono::milliseconds quiet) {
    if (m_loading)
        m_loader->giveWay(quiet);
}

void ListIndexLink::load() {
    if (!m_loader)
        m_loader = std::make_unique<orders::ListIndexLoader>(
            [settings = m_settings()](db::Connection& connection) {
                store::ConfigureConnection(connection, settings);
            },
            [this](std::unique_ptr<orders::ListIndex> index, const std::exception_ptr&) {
                // Without an index (no change log, or it could not be read) the list's
                // statements go on serving.
                std::shared_ptr<orders::ListIndex> shared(std::move(index));
                QMetaObject::invokeMethod(
                    this, [this, shared] { arrived(shared); }, Qt::QueuedConnection);
            });
    m_loading = true;
    m_loader->load();
}

void ListIndexLink::arrived(const std::shared_ptr<orders::ListIndex>& index) {
    m_loading = false;
    if (!index)
        return;
    auto owned = std::make_unique<orders::ListIndex>(std::move(*index));
    m_list.setIndex(std::move(owned), [this] {
        QMetaObject::invokeMethod(
            this, [this] { load(); }, Qt::QueuedConnection);
    });
    const bool busy = m_grid.editorOpen() || m_grid.selectedRows().size() > 1 ||
                      QApplication::activeModalWidget() != nullptr || !m_list.query().isOpen();
    if (!busy)
        m_list.adoptIndex();
}

} // namespace mainwindow

#include "main/ListSearch.h"

#include "db/Connection.h"
#include "orders/ListIndexLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <variant>

namespace mainwindow {

ListSearch::ListSearch(QObject* parent, orders::OrderList& list,
                       std::function<store::ConnectionSettings()> settings, Deliver deliver,
                       GiveWay giveWay)
    : QObject(parent), m_list(list), m_settings(std::move(settings)), m_deliver(std::move(deliver)),
      m_giveWay(std::move(giveWay)) {
    m_list.setSearch(this);
    m_list.query().addListener(this);
}

ListSearch::~ListSearch() {
    m_list.query().removeListener(this);
    m_list.setSearch(nullptr);
    m_jobs.reset(); // before the members its thread reports to
}

void ListSearch::settle() {
    while (m_list.searching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
}

void ListSearch::start(std::uint64_t search, const orders::OrderList::Statement& ids) {
    if (!m_jobs)
        m_jobs = std::make_unique<db::LatestJob>([settings = m_settings()](db::Connection& c) {
            store::ConfigureConnection(c, settings);
        });
    // The search reads every order: alone it takes half the time.
    if (m_giveWay)
        m_giveWay(std::chrono::seconds(5));
    auto found = std::make_shared<std::vector<std::int64_t>>();
    m_jobs->post(
        [ids, found](db::Connection& connection) {
            connection.readRows(ids.sql, ids.params, [&found](const std::vector<db::Value>& row) {
                const auto* id = std::get_if<std::int64_t>(&row[0]);
                found->push_back(id ? *id : 0);
            });
        },
        [this, search, found](std::uint64_t, const std::exception_ptr& failure) {
            // Without the IDs the list's own statement runs, on the window's thread, and
            // reports what failed there.
            QMetaObject::invokeMethod(
                this,
                [this, search, found, failed = failure != nullptr] {
                    if (m_giveWay)
                        m_giveWay(orders::ListIndexLoader::kQuiet);
                    m_deliver([&] {
                        m_list.found(search,
                                     failed ? std::nullopt : std::optional(std::move(*found)));
                    });
                },
                Qt::QueuedConnection);
        });
}

void ListSearch::cancel() {
    if (m_jobs)
        m_jobs->forget();
}

void ListSearch::stateChanged() {
    // A list found while an order was edited opens once the edit is over; not from within
    // the query's own notice.
    if (m_list.query().state() == db::QueryState::Browse)
        QMetaObject::invokeMethod(
            this, [this] { m_deliver([this] { m_list.openFound(); }); }, Qt::QueuedConnection);
}

} // namespace mainwindow

#pragma once
// Runs the order list's filter beside the window while the list has no index (its first
// seconds at a million orders, or after it was dropped): the statement of the matching IDs,
// on a thread and an attachment of its own (db::LatestJob). A new keystroke cancels the
// running one. The window's commands wait for it first (settle()), so that they act on the
// list of the filter as it stands.

#include "db/LatestJob.h"
#include "db/Query.h"
#include "main/Deliver.h"
#include "orders/OrderList.h"
#include "store/ConnectionSettings.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace mainwindow {

class ListSearch : public QObject, private orders::OrderList::Search, private db::QueryListener {
    Q_OBJECT
public:
    // A child of `parent`, searching for `list`; `settings` gives the settings of the
    // search's own connection, `deliver` runs the opening of what it found. `giveWay`
    // hears how long other reads beside the window should wait (ListIndexLink::giveWay):
    // a while from the start of a search, a moment once its list is open.
    using GiveWay = std::function<void(std::chrono::milliseconds quiet)>;
    ListSearch(QObject* parent, orders::OrderList& list,
               std::function<store::ConnectionSettings()> settings, Deliver deliver,
               GiveWay giveWay = {});
    ~ListSearch() override;

    // Waits, serving the window's events but no input, until the list of a running search
    // has opened.
    void settle();

private:
    void start(std::uint64_t search, const orders::OrderList::Statement& ids) override;
    void cancel() override;
    void stateChanged() override;

    orders::OrderList& m_list;
    std::function<store::ConnectionSettings()> m_settings;
    Deliver m_deliver;
    GiveWay m_giveWay;
    std::unique_ptr<db::LatestJob> m_jobs; // made at the first search
};

} // namespace mainwindow

#pragma once
// The order list a command works on: the filter options of the command line and the list
// they select, the same orders the window's filter edits would show.

#include "Commands.h"
#include "Interruption.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "orders/Filter.h"
#include "orders/OrderList.h"

#include <optional>

namespace admin {

// Reads "--payer/--purpose/--payee/--from/--to VALUE" pairs. Nullopt when none is given;
// otherwise missing ones keep the filter edits' defaults and from/to pass strtobroj.
std::optional<orders::FilterTexts> parseFilterOptions(Args args);

// The working folder's order list as a command reads it: connected, its work cancelled
// at a termination request, and open on the orders `filter` selects (all without one).
class WorkingList {
public:
    explicit WorkingList(const std::optional<orders::FilterTexts>& filter);
    db::Query& query() { return m_query; }
    orders::OrderList& orderList() { return m_list; }

private:
    db::Connection m_connection;
    std::optional<CancelOnTermination> m_cancel; // once connected
    db::Query m_query;
    orders::OrderList m_list;
};

} // namespace admin

#pragma once
// The order list a command works on: the filter options of the command line and the list
// they select, the same orders the window's filter edits would show.

#include "Commands.h"
#include "orders/Filter.h"

#include <optional>

namespace orders {
class OrderList;
}

namespace admin {

// Reads "--payer/--purpose/--payee/--from/--to VALUE" pairs. Nullopt when none is given;
// otherwise missing ones keep the filter edits' defaults and from/to pass strtobroj.
std::optional<orders::FilterTexts> parseFilterOptions(Args args);

// Opens `list` on the whole order list (no filter) or on the filtered one.
void openOrderList(orders::OrderList& list, const std::optional<orders::FilterTexts>& filter);

} // namespace admin

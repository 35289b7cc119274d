/*
 * Stores, deletes and copies orders through the list's one db::Query, working on whichever row is
 * current. Adding and duplicating share one path: append a row, fill it, post it, take the
 * identifier the insert returned, then reopen the list unfiltered and stand on that identifier, so
 * a filter in force cannot hide the new order. Refreshing posts pending work before it closes the
 * query.
 */
#include "orders/Commands.h"

#include "db/Query.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"

#include <array>
#include <optional>

namespace orders {

namespace {

// The columns a duplicate carries, in the order they are read and written.
constexpr std::array<std::size_t OrderColumns::*, 7> kCopiedColumns = {
    &OrderColumns::payer,         &OrderColumns::purpose,      &OrderColumns::payee,
    &OrderColumns::payerAccount,  &OrderColumns::payeeAccount, &OrderColumns::payeeModel,
    &OrderColumns::payeeReference};

// Posts the new row and learns its identifier from the insert.
std::string postNewOrder(db::Query& list) {
    list.post();
    return list.fieldText("id");
}

} // namespace

void reloadAtOrder(OrderList& list, const std::string& id) {
    list.openUnfiltered();
    list.locate(id);
}

void addOrder(OrderList& list) {
    reloadAtOrder(list, appendOrder(list));
}

std::string appendOrder(OrderList& orders, const std::function<void(db::Query&)>& fill) {
    db::Query& list = orders.query();
    list.append();
    list.setFieldText("pl_tr", "");
    // Runs after the account is emptied and before the post, so `fill` may overwrite pl_tr and its
    // values go out with the insert.
    if (fill)
        fill(list);
    return postNewOrder(list);
}

void deleteOrder(OrderList& list) {
    list.query().remove();
}

void duplicateOrder(OrderList& orders) {
    db::Query& list = orders.query();
    std::array<std::string, kCopiedColumns.size()> texts;
    std::optional<OrderColumns> columns;
    if (list.isOpen()) {
        columns.emplace(list);
        // Read before the append, because from then on the query's current row is the new one.
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = list.text((*columns).*kCopiedColumns[i]);
    }
    list.append(); // refused on a closed list
    if (!columns)
        columns.emplace(list);
    for (std::size_t i = 0; i < texts.size(); ++i)
        list.setText((*columns).*kCopiedColumns[i], texts[i]);
    reloadAtOrder(orders, postNewOrder(list));
}

void confirmRefresh(OrderList& orders,
                    const std::function<void(int, const std::string&)>& writeTextFilter) {
    db::Query& list = orders.query();
    if (list.state() == db::QueryState::Edit)
        list.post();
    if (list.state() == db::QueryState::Insert)
        list.post();
    std::string id = "1";
    // The identifier has to be taken before the close, while there is still a current row to read.
    if (list.isOpen())
        id = list.fieldText("id");
    list.close();
    for (int i = 0; i < 3; ++i)
        writeTextFilter(i, "*");
    if (list.isOpen())
        orders.locate(id);
    else
        list.open();
}

} // namespace orders

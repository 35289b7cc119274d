/*
 * Runs the order commands on the query that the order list shares with them. A new order is
 * appended, filled and posted; the post yields the identifier by which the reopened list finds it
 * again. Values to copy are read before the append, because afterwards the new row is the current
 * one.
 */
#include "orders/Commands.h"

#include "db/Query.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "orders/Parties.h"
#include "orders/StoredOrder.h"

#include <array>
#include <optional>

namespace orders {

namespace {

// The columns a duplicate carries, in the order they are written.
constexpr std::array<Column, 7> kCopiedColumns = {
    Column::Payer,        Column::Purpose,    Column::Payee,         Column::PayerAccount,
    Column::PayeeAccount, Column::PayeeModel, Column::PayeeReference};

// The columns a new order for the same payee carries; the reference only when it does not
// change from order to order.
constexpr std::array<Column, 9> kSamePayeeColumns = {
    Column::Payer,        Column::PayerAccount, Column::PaymentCode,
    Column::Currency,     Column::Purpose,      Column::Payee,
    Column::PayeeAccount, Column::PayeeModel,   Column::PayeeReference};

// Posts the new row and learns its identifier from the insert.
std::string postNewOrder(db::Query& list) {
    list.post();
    return list.fieldText(columnName(Column::Id));
}

} // namespace

void reloadAtOrder(OrderList& list, const std::string& id) {
    // Opened without a filter, since a filter could hide the new order, and before locate, which
    // needs the reopened list to search.
    list.openUnfiltered();
    list.locate(id);
}

void addOrder(OrderList& list) {
    reloadAtOrder(list, appendOrder(list));
}

std::string appendOrder(OrderList& orders, const std::function<void(db::Query&)>& fill) {
    db::Query& list = orders.query();
    list.append();
    // Written before `fill` runs, so that a payer account set by `fill` replaces the empty one.
    list.setFieldText(columnName(Column::PayerAccount), "");
    if (fill)
        fill(list);
    return postNewOrder(list);
}

void deleteOrder(OrderList& list) {
    // A DeletedOrders listening on this query copies the row before it goes.
    list.query().remove();
}

void duplicateOrder(OrderList& orders) {
    db::Query& list = orders.query();
    std::optional<OrderColumns> columns;
    StoredOrder copied;
    if (list.isOpen()) {
        columns.emplace(list);
        copied = readOrder(list, *columns);
    }
    list.append(); // refused on a closed list
    if (!columns)
        columns.emplace(list);
    writeOrder(list, *columns, copied, kCopiedColumns);
    reloadAtOrder(orders, postNewOrder(list));
}

void newOrderForSamePayee(OrderList& orders) {
    db::Query& list = orders.query();
    if (!list.isOpen())
        list.append(); // refused on a closed list, as the other commands are
    // The current row also serves as the source when no party matches; its reference is then
    // cleared below.
    StoredOrder latest = readOrder(list);
    bool keepReference = false;
    Party current;
    current.name = latest.payee;
    db::Connection& connection = list.connection();
    if (current.firstLine().size() >= 2 && partyObjects(connection).parties)
        for (const Party& p : partiesNamed(connection, PartySide::Payee, current.firstLine()))
            if (p.firstLine().compare(current.firstLine(), Qt::CaseInsensitive) == 0) {
                // When that order is not found, the current row's values stay in use, while the
                // party still decides about the reference.
                if (std::optional<StoredOrder> stored = storedOrder(connection, p.latestOrder))
                    latest = std::move(*stored);
                keepReference = !p.referencesChange;
                break;
            }
    if (!keepReference)
        latest.payeeReference.clear();
    list.append();
    writeOrder(list, OrderColumns(list), latest, kSamePayeeColumns);
    reloadAtOrder(orders, postNewOrder(list));
}

void confirmRefresh(OrderList& orders,
                    const std::function<void(int, const std::string&)>& writeTextFilter) {
    db::Query& list = orders.query();
    if (list.state() == db::QueryState::Edit)
        list.post();
    if (list.state() == db::QueryState::Insert)
        list.post();
    // Sought only when the list is closed and has no current row to take an identifier from.
    std::string id = "1";
    if (list.isOpen())
        id = list.fieldText(columnName(Column::Id));
    list.close();
    for (int i = 0; i < 3; ++i)
        writeTextFilter(i, "*");
    // Open again means that a write changed an edit and reran the filter, say "ABC" to "*". With
    // all three already "*", the list is still closed and is reopened here.
    if (list.isOpen())
        orders.locate(id);
    else
        orders.reopen();
}

} // namespace orders

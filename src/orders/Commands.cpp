#include "orders/Commands.h"

#include "db/Query.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "orders/StoredOrder.h"

#include <array>
#include <optional>

namespace orders {

namespace {

// The columns a duplicate carries, in the order they are written.
constexpr std::array<Column, 7> kCopiedColumns = {
    Column::Payer,        Column::Purpose,    Column::Payee,         Column::PayerAccount,
    Column::PayeeAccount, Column::PayeeModel, Column::PayeeReference};

// Posts the new row and learns its identifier from the insert.
std::string postNewOrder(db::Query& list) {
    list.post();
    return list.fieldText(columnName(Column::Id));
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
    list.setFieldText(columnName(Column::PayerAccount), "");
    if (fill)
        fill(list);
    return postNewOrder(list);
}

void deleteOrder(OrderList& list) {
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

void confirmRefresh(OrderList& orders,
                    const std::function<void(int, const std::string&)>& writeTextFilter) {
    db::Query& list = orders.query();
    if (list.state() == db::QueryState::Edit)
        list.post();
    if (list.state() == db::QueryState::Insert)
        list.post();
    std::string id = "1";
    if (list.isOpen())
        id = list.fieldText(columnName(Column::Id));
    list.close();
    for (int i = 0; i < 3; ++i)
        writeTextFilter(i, "*");
    if (list.isOpen())
        orders.locate(id);
    else
        list.open();
}

} // namespace orders

/*
 * Keeps copies of deleted rows, newest at the back, and puts the newest back with an insert. The
 * list's query announces each removal while the row can still be read, and its column names and
 * values are stored side by side. Restoring first checks that the ID is free, then inserts, and
 * only then reopens the list at the order.
 */
#include "orders/DeletedOrders.h"

#include "orders/OrderColumns.h"
#include "orders/OrderList.h"

namespace orders {

DeletedOrders::DeletedOrders(OrderList& list) : m_list(list) {
    m_list.query().addListener(this);
}

// Without this the query would go on calling a destroyed listener.
DeletedOrders::~DeletedOrders() {
    m_list.query().removeListener(this);
}

void DeletedOrders::rowAboutToBeRemoved(std::size_t row) {
    const db::Query& query = m_list.query();
    // A new row being dropped was never stored; a stored row is deleted in browse state.
    if (query.state() == db::QueryState::Insert || !query.findField(columnName(Column::Id)))
        return;
    Deleted deleted;
    for (std::size_t i = 0; i < query.fieldCount(); ++i) {
        deleted.columns.push_back(query.field(i).name);
        deleted.values.push_back(query.valueAt(row, i));
    }
    deleted.id = query.textAt(row, query.fieldIndex(columnName(Column::Id)));
    m_deleted.push_back(std::move(deleted));
    // The 101st deletion pushes out the first.
    if (m_deleted.size() > kKept)
        m_deleted.pop_front();
}

DeletedOrders::Restore DeletedOrders::restoreLast() {
    if (m_deleted.empty())
        return {Outcome::NothingDeleted, {}};
    const Deleted& last = m_deleted.back();
    db::Query& list = m_list.query();
    db::Connection& connection = list.connection();
    db::Query check(connection);
    check.setSql("select 1 from virman where id = ?");
    check.setParams({last.values[list.fieldIndex(columnName(Column::Id))]});
    check.open();
    if (!check.isEmpty()) {
        // Copied first, because `last` refers to the entry that pop_back destroys.
        std::string id = last.id;
        m_deleted.pop_back();
        return {Outcome::IdTaken, id};
    }
    check.close();
    std::string names;
    std::string marks;
    // Columns ID and RBR, for instance, give "ID, RBR" and "?, ?", matching the values by
    // position.
    for (const std::string& column : last.columns) {
        names += (names.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
    }
    db::Query insert(connection);
    insert.setSql("insert into virman (" + names + ") values (" + marks + ")");
    insert.setParams(last.values);
    insert.execute();
    std::string id = last.id;
    // Dropped only after the insert has succeeded: if execute throws, the entry stays for another
    // attempt.
    m_deleted.pop_back();
    // The list as it stood, now with the order back in it.
    m_list.reopen();
    m_list.locate(id);
    return {Outcome::Restored, id};
}

} // namespace orders

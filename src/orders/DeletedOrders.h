#pragma once
// The orders deleted last from the list, kept so that they can be put back with every value
// as it was, their ID included: the generator never gives an ID twice, so the ID stays the
// order's own unless the order is back already.

#include "db/Query.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orders {

class OrderList;

class DeletedOrders : private db::QueryListener {
public:
    // Deletions kept at most; the oldest goes first.
    static constexpr std::size_t kKept = 100;

    // Watches `list`'s query for rows deleted from the database (a dropped new row is
    // none); the list must outlive this.
    explicit DeletedOrders(OrderList& list);
    ~DeletedOrders() override;
    DeletedOrders(const DeletedOrders&) = delete;
    DeletedOrders& operator=(const DeletedOrders&) = delete;

    bool empty() const { return m_deleted.empty(); }

    enum class Outcome { Restored, NothingDeleted, IdTaken };
    struct Restore {
        Outcome outcome;
        std::string id; // the order's ID (Restored, IdTaken)
    };
    // Stores the order deleted last again, exactly as the list held it, reopens the list as
    // it stood and makes that order current. When an order of that ID exists (another desk
    // put it back), nothing is stored and the deletion is forgotten.
    Restore restoreLast();

private:
    void rowAboutToBeRemoved(std::size_t row) override;

    struct Deleted {
        std::vector<std::string> columns;
        std::vector<db::Value> values;
        std::string id;
    };
    OrderList& m_list;
    std::deque<Deleted> m_deleted;
};

} // namespace orders

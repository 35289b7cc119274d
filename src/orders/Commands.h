#pragma once
// The four commands that change stored orders, over the order list.

#include <functional>
#include <string>

namespace db {
class Query;
}

namespace orders {

class OrderList;

// Reopens the unfiltered list with the order `id` as its current row. Callers pass the
// identifier the insert itself returned, so another desk's order stored in the meantime
// can never be taken for theirs.
void reloadAtOrder(OrderList& list, const std::string& id);

// "Dodaj": a new order with the empty payer account and every other column at its default.
void addOrder(OrderList& list);
// Posts the new order "Dodaj" makes, with whatever `fill` writes into it first, and returns
// its identifier; the list is not reopened (reloadAtOrder does that once for many).
std::string appendOrder(OrderList& list, const std::function<void(db::Query&)>& fill = {});
// "Briši": deletes the current row without a question (drops an unposted new row).
void deleteOrder(OrderList& list);
// "Dupliraj nalog": a new order with the payer, purpose and payee texts, both accounts and
// the payee's model and reference number of the current one.
void duplicateOrder(OrderList& list);
// "Novi nalog za istog primaoca": a new order from the current payee's latest order (or the
// current one, when the database keeps no parties): payer, accounts, payment code, currency,
// purpose and the payee's model; its reference only when the payee's references do not
// change; the amount, the value date (today) and everything else at their defaults.
void newOrderForSamePayee(OrderList& list);
// "Potvrdi/osveži": stores pending edits, clears the three text filters through
// `writeTextFilter(i, "*")` (i = 0, 1, 2: payer, purpose, payee; each write that changes
// an edit reruns the filter at once), then returns to the order that was current.
void confirmRefresh(OrderList& list,
                    const std::function<void(int, const std::string&)>& writeTextFilter);

} // namespace orders

/*
 * Binds each member to a column name of the list's result; the positions hold only for a statement
 * that returns the same columns in the same order.
 */
#include "orders/OrderColumns.h"

#include "db/Query.h"

namespace orders {

// Only `id` goes through findField, so a list without that column leaves it empty instead of
// throwing.
OrderColumns::OrderColumns(const db::Query& list)
    : payer(list.fieldIndex("pl_opis")), payerAccount(list.fieldIndex("pl_tr")),
      payerModel(list.fieldIndex("pl_pnb11")), payerReference(list.fieldIndex("pl_pnb12")),
      paymentCode(list.fieldIndex("sifpl")), currency(list.fieldIndex("valuta")),
      amount(list.fieldIndex("iznos")), payee(list.fieldIndex("pr_opis")),
      payeeAccount(list.fieldIndex("pr_tr")), payeeModel(list.fieldIndex("pr_pnb21")),
      payeeReference(list.fieldIndex("pr_pnb22")), purpose(list.fieldIndex("sv_opis")),
      place(list.fieldIndex("mestodat")), valueDate(list.fieldIndex("datum")),
      id(list.findField("id")) {}

} // namespace orders

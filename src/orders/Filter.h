#pragma once
// The order list's filter: five filter texts turned into the list's query. The window and
// the admin tool both go through here, so both select exactly the same orders.

#include "db/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace orders {

// The texts of the five filter edits.
struct FilterTexts {
    std::string payer = "*";   // text filter on PL_OPIS
    std::string purpose = "*"; // text filter on SV_OPIS
    std::string payee = "*";   // text filter on PR_OPIS
    std::string from = "0";    // client-code range, lower bound
    std::string to = "999";    // client-code range, upper bound
};

// Reduces a range text to a number text, byte by byte: digits and points are kept, ","
// counts as ".", "-" starts the result again as "-", everything else is skipped; an
// empty result or a lone "-" gives "0". Idempotent.
std::string strtobroj(std::string_view s);

// Upper-cases the 26 ASCII letters only; every other byte stays as it is.
std::string upperAscii(std::string_view s);

// "%" + upperAscii(text) + "%": a text filter's LIKE pattern.
std::string likePattern(std::string_view text);

// The unfiltered order list, and the list by identifier.
inline constexpr std::string_view kOrderListSql = "select * from virman order by sifkom,rbr ";
// The same list for reading many of its orders (OrderList): scanned and
// sorted, and orders that sort the same kept in record order, as the list index keeps them.
inline constexpr std::string_view kOrderListBulkSql =
    "select * from virman plan sort (virman natural) order by sifkom,rbr,reverse(rdb$db_key)";

// The same list along the list index, which gives its first row at once, in the order the
// list index keeps (ties in record order); a database without the index refuses it.
inline constexpr std::string_view kOrderListWalkSql =
    "select * from virman plan (virman order virman_sifkom_rbr) order by sifkom,rbr";

struct ListQuery {
    std::string sql;
    std::vector<db::Value> params;
    // Filtered lists have two plans: `sql` follows the list index (first rows at once when
    // the filter keeps many orders), `fewOrdersSql` scans and sorts (when it keeps few).
    // `sampleSql` counts how many of the first kSample orders the filter keeps, with the
    // same parameters.
    std::string fewOrdersSql;
    std::string sampleSql;
    // For a list that follows the index: the statement that goes on once many of its
    // orders are read (OrderList).
    std::string bulkSql;
    // The IDs of a filtered list's orders in the order of the list index, scanned and
    // sorted: what a search beside the window reads (OrderList::search).
    std::string idsSql;
    // The number of the list's orders and their total amount, with the same parameters.
    std::string totalsSql;
};

// Orders the sample looks at, and how many of them must pass the filter for the index to
// be followed.
inline constexpr int kSample = 1000;
inline constexpr int kSampleEnough = 50;

// The filtered order list. `from` and `to` must already be strtobroj output: only such
// text ever stands in the statement; the patterns are bound parameters.
ListQuery filteredQuery(const FilterTexts& texts);

// The list without a filter, with its statement for reading many orders.
ListQuery unfilteredQuery();

} // namespace orders

#pragma once
// The order list's filter: five filter texts turned into the list's query. The window and
// the admin tool both go through here, so both select exactly the same orders.

#include "db/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {
class Query;
}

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

struct ListQuery {
    std::string sql;
    std::vector<db::Value> params;
};

// The filtered order list. `from` and `to` must already be strtobroj output: only such
// text ever stands in the statement; the patterns are bound parameters.
ListQuery filteredQuery(const FilterTexts& texts);

// Closes the list, gives it the query and opens it (first row current).
void applyListQuery(db::Query& list, const ListQuery& query);

} // namespace orders

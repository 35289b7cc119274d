#include "orders/Filter.h"

#include "db/DatabaseError.h"
#include "db/Query.h"

#include <cstdint>
#include <variant>

namespace orders {

std::string strtobroj(std::string_view s) {
    if (s.empty())
        s = "0";
    std::string result;
    for (char c : s) {
        if (c == ',')
            c = '.';
        if (c == '-')
            result = "-";
        else if (c == '.' || (c >= '0' && c <= '9'))
            result.push_back(c);
    }
    if (result == "-" || result.empty())
        result = "0";
    return result;
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

std::string likePattern(std::string_view text) {
    return "%" + upperAscii(text) + "%";
}

ListQuery filteredQuery(const FilterTexts& texts) {
    ListQuery q;
    // The range values are numeric literals, so the server compares each client code
    // as a number; the row order stays the text order of the column.
    const std::string range = "sifkom >= " + texts.from + " and sifkom <= " + texts.to;
    q.sql = "select * from virman where " + range;
    struct TextFilter {
        const std::string& text;
        const char* column;
    };
    for (const TextFilter& f :
         {TextFilter{texts.payer, "pl_opis"}, TextFilter{texts.purpose, "sv_opis"},
          TextFilter{texts.payee, "pr_opis"}}) {
        if (f.text == "*")
            continue;
        // The cast keeps a pattern longer than the column from being refused as too long.
        q.sql += std::string(" and upper(") + f.column + ") like cast(? as varchar(8191))";
        q.params.emplace_back(likePattern(f.text));
    }
    // Firebird follows an index on (sifkom, rbr) for this order whenever there is one,
    // reading every order in index order, one page read each, however few match. A text
    // pattern can leave few orders, so such a list is scanned and sorted: with the index
    // that is the plan a database without it gets anyway.
    constexpr const char* kScanAndSort = " plan sort (virman natural)";
    constexpr const char* kOrder = " order by sifkom,rbr";
    if (!q.params.empty()) {
        q.sql += std::string(kScanAndSort) + kOrder;
        return q;
    }
    q.fewOrdersSql = q.sql + kScanAndSort + kOrder;
    q.bulkSql = q.fewOrdersSql + ",reverse(rdb$db_key)";
    q.sql += kOrder;
    q.sampleSql = "select count(*) from (select first " + std::to_string(kRangeSample) +
                  " sifkom from virman) where " + range;
    return q;
}

namespace {

// Whether the range keeps enough of a sample of orders for the index order to reach a
// screenful soon. A sample the server refuses (a client code that is not a number)
// decides nothing: the list statement then reports the same error.
bool rangeKeepsMany(db::Connection& connection, const std::string& sampleSql) {
    try {
        db::Query sample(connection);
        sample.setSql(sampleSql);
        sample.open();
        const db::Value v = sample.value(0);
        const auto* kept = std::get_if<std::int64_t>(&v);
        return !kept || *kept >= kRangeSampleEnough;
    } catch (const db::DatabaseError&) {
        return true;
    }
}

} // namespace

ListQuery unfilteredQuery() {
    ListQuery q;
    q.sql = kOrderListSql;
    q.bulkSql = kOrderListBulkSql;
    return q;
}

void openList(db::Query& list, const ListQuery& query) {
    list.close();
    list.clearSql();
    const bool few =
        !query.sampleSql.empty() && !rangeKeepsMany(list.connection(), query.sampleSql);
    list.addSql(few ? query.fewOrdersSql : query.sql);
    if (!few && !query.bulkSql.empty())
        list.setBulkSql(query.bulkSql);
    list.setParams(query.params);
    list.open();
}

} // namespace orders

#include "orders/Filter.h"

#include "orders/OrderColumns.h"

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

namespace {

// A sum over no orders is null; the cast keeps the server's wider sum type of newer versions
// out of the result.
std::string totalsOf(const std::string& where) {
    return "select count(*), cast(coalesce(sum(" + std::string(columnName(Column::Amount)) +
           "), 0) as numeric(18,2)) from virman" + where;
}

} // namespace

ListQuery filteredQuery(const FilterTexts& texts) {
    ListQuery q;
    // The range values are numeric literals, so the server compares each client code
    // as a number; the row order stays the text order of the column.
    std::string where = "sifkom >= " + texts.from + " and sifkom <= " + texts.to;
    struct TextFilter {
        const std::string& text;
        Column column;
    };
    for (const TextFilter& f :
         {TextFilter{texts.payer, Column::Payer}, TextFilter{texts.purpose, Column::Purpose},
          TextFilter{texts.payee, Column::Payee}}) {
        if (f.text == "*")
            continue;
        // The cast keeps a pattern longer than the column from being refused as too long.
        where +=
            " and upper(" + std::string(columnName(f.column)) + ") like cast(? as varchar(8191))";
        q.params.emplace_back(likePattern(f.text));
    }
    // Firebird follows an index on (sifkom, rbr) for this order whenever there is one,
    // reading every order in index order, one page read each, however few match. A filter
    // that keeps few orders is therefore scanned and sorted (with the index that is the
    // plan a database without it gets anyway); one that keeps many walks the index, which
    // gives the first screen at once. A sample of the table decides.
    constexpr const char* kScanAndSort = " plan sort (virman natural)";
    constexpr const char* kOrder = " order by sifkom,rbr";
    const std::string select = "select * from virman where " + where;
    q.sql = select + kOrder;
    q.fewOrdersSql = select + kScanAndSort + kOrder;
    q.bulkSql = q.fewOrdersSql + ",reverse(rdb$db_key)";
    q.idsSql = "select " + std::string(columnName(Column::Id)) + " from virman where " + where +
               kScanAndSort + kOrder + ",reverse(rdb$db_key)";
    q.sampleSql = "select count(*) from (select first " + std::to_string(kSample) +
                  " * from virman) where " + where;
    q.totalsSql = totalsOf(" where " + where);
    return q;
}

ListQuery unfilteredQuery() {
    ListQuery q;
    q.sql = kOrderListSql;
    q.bulkSql = kOrderListBulkSql;
    q.totalsSql = totalsOf("");
    return q;
}

} // namespace orders

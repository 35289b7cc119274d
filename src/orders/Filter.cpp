#include "orders/Filter.h"

#include "db/Query.h"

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
    q.sql = "select * from virman where sifkom >= " + texts.from + " and sifkom <= " + texts.to;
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
    q.sql += " order by sifkom,rbr";
    return q;
}

void applyListQuery(db::Query& list, const ListQuery& query) {
    list.close();
    list.clearSql();
    list.addSql(query.sql);
    list.setParams(query.params);
    list.open();
}

} // namespace orders

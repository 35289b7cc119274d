/*
 * Builds pieces of SQL text and compares column names; insertSql puts every name through enclosed
 * and leaves values to parameters.
 */
#include "db/SqlText.h"

#include <algorithm>
#include <cctype>

namespace db {

std::string enclosed(std::string_view text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out.push_back(c);
        // Doubling keeps the quote from ending the name early: a"b becomes "a""b".
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

std::string insertSql(std::string_view table, const std::vector<std::string>& columns) {
    std::string names, marks;
    for (const std::string& column : columns) {
        names += (names.empty() ? "" : ",") + enclosed(column, '"');
        marks += marks.empty() ? "?" : ",?";
    }
    return "INSERT INTO " + enclosed(table, '"') +
           (columns.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
}

} // namespace db

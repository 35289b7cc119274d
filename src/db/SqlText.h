#pragma once
// Text that goes into a statement as a name or a literal, never as code.

#include <string>
#include <string_view>
#include <vector>

namespace db {

// `text` enclosed in `quote`, each `quote` inside doubled: '"' makes a quoted name,
// '\'' a string literal.
std::string enclosed(std::string_view text, char quote);

// Whether two column names are the same name, letter case aside.
bool sameName(std::string_view a, std::string_view b);

// INSERT INTO "table" ("A","B") VALUES (?,?), one parameter a column in their order, or
// INSERT INTO "table" DEFAULT VALUES without columns: the columns not named take the
// table's defaults. Names are as the server names them (quoted, so taken as written).
std::string insertSql(std::string_view table, const std::vector<std::string>& columns);

} // namespace db

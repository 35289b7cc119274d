#pragma once
// Text that goes into a statement as a name or a literal, never as code.

#include <string>
#include <string_view>

namespace db {

// `text` enclosed in `quote`, each `quote` inside doubled: '"' makes a quoted name,
// '\'' a string literal.
std::string enclosed(std::string_view text, char quote);

// Whether two column names are the same name, letter case aside.
bool sameName(std::string_view a, std::string_view b);

} // namespace db

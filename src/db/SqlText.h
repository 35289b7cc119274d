#pragma once
// Text that goes into a statement as a name or a literal, never as code.

#include <string>
#include <string_view>

namespace db {

// `text` enclosed in `quote`, each `quote` inside doubled: '"' makes a quoted name,
// '\'' a string literal.
std::string enclosed(std::string_view text, char quote);

} // namespace db

#pragma once

#include "db/FieldInfo.h"

#include <string_view>

namespace db {

// Converts text typed by a user to a value of the field's type under the process-wide
// formats. The empty text is the empty value for text columns and null for the others.
// Throws DatabaseError naming the text when it does not convert.
Value textToValue(const FieldInfo& field, std::string_view text);

} // namespace db

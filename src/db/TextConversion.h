#pragma once

#include "db/FieldInfo.h"

#include <optional>
#include <string_view>

namespace db {

// The one rule for text typed by a user into a field: a value of the field's type under the
// process-wide formats, spaces around a number, date or time aside. The empty text is the
// empty value for text columns and null for the others. Nullopt when the text does not
// convert.
std::optional<Value> valueOfText(const FieldInfo& field, std::string_view text);

// valueOfText, throwing DatabaseError naming the text when it does not convert.
Value textToValue(const FieldInfo& field, std::string_view text);

} // namespace db

#pragma once

#include "db/Value.h"

#include <string>

namespace db {

// One column of a result, as the server describes it.
struct FieldInfo {
    std::string name;     // as the server names it (upper case for unquoted names)
    std::string relation; // the table it comes from, empty for expressions
    FieldType type = FieldType::Text;
    int scale = 0;  // fractional digits of a Numeric
    int length = 0; // characters of a text column
    bool nullable = true;
};

} // namespace db

#pragma once
// The row stage of a CSV import: a record's fields into the values of the columns its
// header names, by db's rule for text typed into a field with the import's own tolerances
// and limits (CsvRow.cpp states them).

#include "db/FieldInfo.h"
#include "db/Value.h"
#include "exchange/CsvHeader.h"
#include "exchange/CsvIn.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// One field as its column takes it on import. `reason` is left empty when it does, and
// says why not (Serbian) when it does not.
db::Value importedValue(const db::FieldInfo& column, std::string_view field, QString& reason);

// The values of the stored columns of one record, in the header's order, into `row`; each
// problem of the record is added to `problems`.
void convertRow(const CsvHeader& header, const std::vector<std::string>& fields, std::int64_t row,
                std::vector<db::Value>& values, std::vector<ImportProblem>& problems);

} // namespace exchange

#include "print/PrintFile.h"

#include "db/Query.h"
#include "print/FileWriter.h"
#include "print/PrintRecord.h"

#include <optional>

namespace print {

std::size_t writePrintFile(db::Query& list, const std::string& path) {
    FileWriter out(path);
    std::size_t records = 0;
    std::optional<PrintColumns> columns; // resolved at the first row: an empty list needs none
    list.first();
    while (!list.eof()) {
        if (!columns)
            columns.emplace(list);
        virout(list, *columns, out);
        ++records;
        list.next();
    }
    out.close();
    return records;
}

} // namespace print

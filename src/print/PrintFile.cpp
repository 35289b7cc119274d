#include "print/PrintFile.h"

#include "db/Query.h"
#include "platform/AtomicFile.h"
#include "print/PrintRecord.h"

#include <optional>

namespace print {

namespace {
constexpr std::size_t kWalkBatch = 256;
}

std::size_t writePrintFile(db::Query& list, const std::string& path) {
    // A failure anywhere below leaves the old file as it was: half a file would be
    // printed onto real forms.
    platform::AtomicFile out(path);
    std::size_t records = 0;
    std::optional<PrintColumns> columns; // resolved at the first row: an empty list needs none
    list.first();                        // posts a pending edit, as any move does
    if (list.eof()) {
        out.commit();
        return 0;
    }
    // The rows are read where they are kept rather than by moving the list row by row:
    // every move would redraw the grid and the bound fields, which costs far more than
    // the record itself.
    const std::size_t start = *list.currentRow();
    for (std::size_t row = start; row < list.fetchedCount() || list.fetchMore(kWalkBatch) > 0;
         ++row) {
        if (!columns)
            columns.emplace(list);
        virout(list, row, *columns, out);
        ++records;
    }
    out.commit();
    // Where a walk of next() calls ends: on the last row, past the end.
    list.last();
    list.next();
    return records;
}
} // namespace print

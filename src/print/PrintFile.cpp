#include "print/PrintFile.h"

#include "db/Query.h"
#include "orders/OrderList.h"
#include "platform/AtomicFile.h"
#include "print/PrintRecord.h"

#include <optional>

namespace print {

std::size_t writePrintFile(db::Query& list, const std::string& path) {
    // A failure anywhere below leaves the old file as it was: half a file would be
    // printed onto real forms.
    platform::AtomicFile out(path);
    std::size_t records = 0;
    std::optional<orders::OrderColumns>
        columns; // resolved at the first row: an empty list needs none
    for (orders::ListWalk walk(list); !walk.atEnd(); walk.next()) {
        if (!columns)
            columns.emplace(list);
        virout(list, walk.row(), *columns, out);
        ++records;
    }
    out.commit();
    return records;
}
} // namespace print

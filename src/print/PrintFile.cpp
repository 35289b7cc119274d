#include "print/PrintFile.h"

#include "db/Query.h"
#include "orders/OrderList.h"
#include "platform/AtomicFile.h"
#include "print/PrintRecord.h"

#include <optional>

namespace print {

namespace {

// `startWalk` is called once the file is there, so a file that cannot be made leaves the
// list where it was.
template <typename StartWalk>
std::size_t writeRecords(db::Query& list, const std::string& path, const StartWalk& startWalk,
                         const RecordProgress& progress) {
    // A failure anywhere below leaves the old file as it was: half a file would be
    // printed onto real forms.
    platform::AtomicFile out(path);
    std::size_t records = 0;
    std::optional<orders::OrderColumns>
        columns; // resolved at the first row: an empty list needs none
    for (auto walk = startWalk(); !walk.atEnd(); walk.next()) {
        if (!columns)
            columns.emplace(list);
        virout(list, walk.row(), *columns, out);
        ++records;
        if (progress)
            progress(records);
    }
    out.commit();
    return records;
}

} // namespace

std::size_t writePrintFile(db::Query& list, const std::string& path,
                           const RecordProgress& progress) {
    return writeRecords(
        list, path, [&list] { return orders::ListWalk(list); }, progress);
}

std::size_t writePrintFile(db::Query& list, const std::string& path,
                           const std::vector<std::size_t>& rows, const RecordProgress& progress) {
    return writeRecords(
        list, path, [&] { return orders::RowWalk(list, rows); }, progress);
}
} // namespace print

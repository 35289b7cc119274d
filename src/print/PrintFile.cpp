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
                         const WriteWatch& watch) {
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
        if (watch.progress)
            watch.progress(records);
    }
    platform::runStep(watch.finish, [&out] { out.commit(); });
    return records;
}

} // namespace

std::size_t writePrintFile(db::Query& list, const std::string& path, const WriteWatch& watch) {
    return writeRecords(
        list, path, [&list] { return orders::ListWalk(list); }, watch);
}

std::size_t writePrintFile(db::Query& list, const std::string& path,
                           const std::vector<std::size_t>& rows, const WriteWatch& watch) {
    return writeRecords(
        list, path, [&] { return orders::RowWalk(list, rows); }, watch);
}
} // namespace print

#pragma once
// The order list: the one query the window and the admin tool read orders through, the
// plan it is read by, and how it goes on when many of its orders are read.

#include "db/Query.h"
#include "orders/Filter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace orders {

class ListIndex;

class OrderList : private db::QueryListener {
public:
    // A list that walks the list index gives its first rows at once, and goes on as fast
    // as a sort while the table's pages stay in the server's cache; once they do not,
    // every further row costs a page read of its own. So after each kBulkAfter rows the
    // list goes on with its scan-and-sort statement when the walk read at least
    // `readsPerRow` pages from the file per row, provided the server walks the index and
    // the new statement's first rows are exactly the rows already kept.
    static constexpr std::size_t kBulkAfter = 2000;
    static constexpr double kBulkReadsPerRow = 0.75;

    // `query` is the list's query; it must outlive the order list.
    explicit OrderList(db::Query& query, double readsPerRow = kBulkReadsPerRow);
    ~OrderList() override;
    OrderList(const OrderList&) = delete;
    OrderList& operator=(const OrderList&) = delete;

    db::Query& query() const { return m_query; }

    // Opens or reopens the list: closes it, gives it the statement (for a list with a
    // sample, the plan the sample chooses) and opens it (first row current).
    void open(const ListQuery& list);
    // The list of a filter, or of every order: from the list index when the list has one
    // that can tell (brought up to date first), otherwise by the filter's statement. The
    // list remembers it for reopen().
    void open(const FilterTexts& texts);
    void openUnfiltered();
    // Opens the list last opened by filter again, as it stands now.
    void reopen();

    // The list index from now on, or none. `lost` hears, on this thread, when the index
    // can no longer be kept current and was dropped: a new one must be read.
    void setIndex(std::unique_ptr<ListIndex> index, std::function<void()> lost);
    bool hasIndex() const { return m_index != nullptr; }
    // Reopens the list from the index where it stands, on the same order, when nothing
    // is being edited or walked; false when it must wait for the next open.
    bool adoptIndex();
    // Makes the order `id` current, if the list holds it. Finding one order walks the
    // index up to it, however many pages that reads: sorting the whole list instead costs
    // more than the walk to any order but the last ones. The rows read after it are judged
    // on their own.
    bool locate(std::string_view id);

    // The statement that counts and sums the orders of the list as it opened last (a
    // reopen of the same statement included), with its parameters; empty while the list is
    // closed or holds a statement it was not given.
    struct Statement {
        std::string sql;
        std::vector<db::Value> params;
    };
    std::optional<Statement> totalsStatement() const;

    // Runs a list's statement of IDs beside the window (main/ListSearch) and hands its
    // outcome to found(), on the list's thread.
    class Search {
    public:
        virtual ~Search() = default;
        virtual void start(std::uint64_t search, const Statement& ids) = 0;
        // The list opened otherwise: what runs is of no use any more.
        virtual void cancel() = 0;
    };
    // The search from now on, or none; it must be set to none before it goes.
    void setSearch(Search* search) { m_search = search; }
    // As open(texts), but a list without an index whose filter keeps few orders (so that
    // the server reads every order for it) is searched beside the window: the list stays as
    // it is until found() opens it. Any other open meanwhile makes the search stale.
    void search(const FilterTexts& texts);
    // Whether a search runs: the list shown is not the list of the filter yet.
    bool searching() const { return m_pending && !m_pending->arrived; }
    // The outcome of `search`: the IDs in list order, or none when it failed (the list's
    // statement then runs here and reports what failed). A list being edited or walked
    // stays as it is: openFound() opens it once that is over, or searches again when an
    // order was edited meanwhile.
    void found(std::uint64_t search, std::optional<std::vector<std::int64_t>> ids);
    void openFound();

private:
    // Every open of the list's statement, a reopen included, starts the watch afresh.
    void queryReset() override;
    void stateChanged() override;
    void beforeFetch();
    void startStretch();
    void openPlan(const ListQuery& list, bool few);
    void openFiltered(const std::optional<FilterTexts>& texts, bool beside = false);
    // The list of `list` read by key: its rows are `ids`, in this order.
    void openByKey(const ListQuery& list, std::vector<std::int64_t> ids, bool everyOrder);
    void dropSearch();
    // The index's IDs of the list of `texts`, when it can tell them.
    std::optional<std::vector<std::int64_t>> indexed(const std::optional<FilterTexts>& texts);

    db::Query& m_query;
    std::unique_ptr<ListIndex> m_index;
    std::function<void()> m_indexLost;
    // The filter last opened by open(FilterTexts) or openUnfiltered(); none: every order.
    std::optional<FilterTexts> m_texts;
    double m_readsPerRow;
    std::string m_sql;     // the statement the list was given, as the query sends it
    std::string m_bulkSql; // empty: nothing to go on with
    Statement m_totals;
    Search* m_search = nullptr;
    std::uint64_t m_searches = 0; // the number of the latest search
    struct PendingSearch {
        ListQuery list;
        bool arrived = false;
        std::optional<std::vector<std::int64_t>> ids;
        bool edited = false; // an order was edited since it started
    };
    std::optional<PendingSearch> m_pending;
    bool m_watching = false;
    bool m_locating = false;
    // Where the walk's current stretch began: rows kept and the attachment's page reads.
    std::size_t m_stretchRows = 0;
    std::int64_t m_stretchReads = 0;
};

// Whether a filtered list's sample keeps few orders, so that it scans and sorts
// (`fewOrdersSql`) rather than walking the index; false for a list without a sample.
bool sampleKeepsFew(db::Connection& connection, const ListQuery& list);

// Reads an open list's rows by position, from its first to its last, fetching more as
// needed, without moving the list: the grid and the bound fields stay where they are. A
// pending edit is settled first, so what is read is what the user sees, and the walk holds
// db::Query::WalkLock while it lives, so no control changes the rows under it.
class RowWalk {
public:
    // Fetched rows of a list, ascending: a selection.
    using Rows = std::optional<std::vector<std::size_t>>;

    // Every row, or only `rows` when it holds some (settle the list before taking them:
    // a dropped new row would move them).
    explicit RowWalk(db::Query& list, Rows rows = std::nullopt);
    RowWalk(const RowWalk&) = delete;
    RowWalk& operator=(const RowWalk&) = delete;

    db::Query& list() const { return m_list; }
    bool atEnd() const { return m_end; }
    std::size_t row() const { return m_row; }
    void next();

private:
    void reach();

    db::Query& m_list;
    db::Query::WalkLock m_still;
    Rows m_only;
    std::size_t m_index = 0; // into m_only
    std::size_t m_row = 0;
    bool m_end = false;
};

// Reads a list by position from its first row to its end, one fetched row after another,
// instead of moving the list row by row: every move would redraw the grid and the bound
// fields, which costs far more than reading the row. Held still as a RowWalk is.
class ListWalk {
public:
    // Settles a pending edit (a move does) and stands on the first row, if there is one.
    explicit ListWalk(db::Query& list);

    bool atEnd() const { return m_rows.atEnd(); }
    std::size_t row() const { return m_rows.row(); }
    // To the next row, fetching more as needed. Past the last one the walk ends, and the
    // list stands where a walk of next() calls ends: on its last row, past the end.
    void next();

private:
    RowWalk m_rows;
};

} // namespace orders

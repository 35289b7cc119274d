#include "orders/OrderList.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "orders/ListIndex.h"
#include "orders/OrderColumns.h"

#include <variant>

namespace orders {

namespace {

constexpr std::size_t kWalkBatch = 256;

} // namespace

// A sample the server refuses (a client code that is not a number) decides nothing: the
// list statement then reports the same error.
bool sampleKeepsFew(db::Connection& connection, const ListQuery& list) {
    if (list.sampleSql.empty())
        return false;
    try {
        db::Query sample(connection);
        sample.setSql(list.sampleSql);
        sample.setParams(list.params);
        sample.open();
        const db::Value v = sample.value(0);
        const auto* kept = std::get_if<std::int64_t>(&v);
        return kept && *kept < kSampleEnough;
    } catch (const db::DatabaseError&) {
        return false;
    }
}

OrderList::OrderList(db::Query& query, double readsPerRow)
    : m_query(query), m_readsPerRow(readsPerRow) {
    m_query.setBeforeFetch([this] { beforeFetch(); });
    m_query.addListener(this);
}

OrderList::~OrderList() {
    m_query.removeListener(this);
    m_query.setBeforeFetch({});
}

void OrderList::open(const ListQuery& list) {
    dropSearch();
    openPlan(list, sampleKeepsFew(m_query.connection(), list));
}

void OrderList::openPlan(const ListQuery& list, bool few) {
    m_query.close();
    m_query.clearSql();
    m_query.addSql(few ? list.fewOrdersSql : list.sql);
    m_sql = m_query.sql();
    m_bulkSql = few ? std::string() : list.bulkSql;
    m_query.setParams(list.params);
    m_totals = {list.totalsSql, list.params};
    m_query.open();
}

void OrderList::open(const FilterTexts& texts) {
    openFiltered(texts);
}

void OrderList::search(const FilterTexts& texts) {
    openFiltered(texts, true);
}

void OrderList::openUnfiltered() {
    openFiltered(std::nullopt);
}

void OrderList::reopen() {
    openFiltered(m_texts);
}

void OrderList::openFiltered(const std::optional<FilterTexts>& texts, bool beside) {
    dropSearch();
    m_texts = texts;
    const ListQuery list = texts ? filteredQuery(*texts) : unfilteredQuery();
    if (std::optional<std::vector<std::int64_t>> ids = indexed(texts)) {
        // The list of every order is read from start to end along the list index.
        openByKey(list, std::move(*ids), !texts);
        return;
    }
    const bool few = sampleKeepsFew(m_query.connection(), list);
    if (beside && few && m_search && !list.idsSql.empty() &&
        m_query.state() == db::QueryState::Browse && !m_query.walkLocked()) {
        m_pending = PendingSearch{list, false, std::nullopt, false};
        m_search->start(++m_searches, {list.idsSql, list.params});
        return;
    }
    openPlan(list, few);
}

void OrderList::openByKey(const ListQuery& list, std::vector<std::int64_t> ids, bool everyOrder) {
    m_bulkSql.clear();
    m_query.openKeyed(list.sql, kOrdersByIdSql, columnName(Column::Id), std::move(ids),
                      everyOrder ? kOrderListWalkSql : std::string_view());
    m_sql = m_query.sql();
    m_totals = {list.totalsSql, list.params};
}

void OrderList::dropSearch() {
    if (!m_pending)
        return;
    m_pending.reset();
    if (m_search)
        m_search->cancel();
}

void OrderList::found(std::uint64_t search, std::optional<std::vector<std::int64_t>> ids) {
    if (!m_pending || m_pending->arrived || search != m_searches)
        return;
    m_pending->arrived = true;
    m_pending->ids = std::move(ids);
    openFound();
}

void OrderList::stateChanged() {
    if (m_pending && m_query.state() != db::QueryState::Browse)
        m_pending->edited = true;
}

void OrderList::openFound() {
    if (!m_pending || !m_pending->arrived || m_query.state() != db::QueryState::Browse ||
        m_query.walkLocked())
        return;
    if (m_pending->edited && m_search) {
        // An order stored meanwhile may have joined or left the list: search again.
        m_pending->arrived = m_pending->edited = false;
        m_pending->ids.reset();
        m_search->start(++m_searches, {m_pending->list.idsSql, m_pending->list.params});
        return;
    }
    PendingSearch found = std::move(*m_pending);
    m_pending.reset();
    if (found.ids)
        openByKey(found.list, std::move(*found.ids), false);
    else
        openPlan(found.list, true); // reports what failed, as the statement does
}

std::optional<std::vector<std::int64_t>>
OrderList::indexed(const std::optional<FilterTexts>& texts) {
    if (!m_index)
        return std::nullopt;
    bool current = false;
    try {
        current = m_index->catchUp(m_query.connection());
    } catch (const db::DatabaseError&) {
        // The statement reports what failed; the index is tried again next time.
        return std::nullopt;
    }
    if (!current) {
        m_index.reset();
        if (m_indexLost)
            m_indexLost();
        return std::nullopt;
    }
    return m_index->select(texts);
}

void OrderList::setIndex(std::unique_ptr<ListIndex> index, std::function<void()> lost) {
    m_index = std::move(index);
    m_indexLost = std::move(lost);
}

bool OrderList::adoptIndex() {
    if (!m_index || m_query.walkLocked() || m_query.state() != db::QueryState::Browse)
        return false;
    const std::string id = m_query.fieldText(columnName(Column::Id));
    reopen();
    if (!id.empty())
        locate(id);
    return true;
}

std::optional<OrderList::Statement> OrderList::totalsStatement() const {
    if (!m_query.isOpen() || m_totals.sql.empty() || m_query.sql() != m_sql)
        return std::nullopt;
    return m_totals;
}

void OrderList::queryReset() {
    // Only a walk along an index is worth leaving; a plan that sorts already stays.
    m_watching = m_query.isOpen() && !m_bulkSql.empty() && m_query.sql() == m_sql &&
                 m_query.plan().find(" ORDER ") != std::string::npos;
    if (m_watching)
        startStretch();
}

void OrderList::startStretch() {
    m_stretchRows = m_query.fetchedCount();
    m_stretchReads = m_query.connection().pageReads();
}

void OrderList::beforeFetch() {
    if (!m_watching || m_locating || m_query.fetchedCount() < m_stretchRows + kBulkAfter)
        return;
    const std::int64_t reads = m_query.connection().pageReads();
    const std::size_t rows = m_query.fetchedCount() - m_stretchRows;
    // A server that does not count its reads gets the scan and sort.
    if (reads < 0 || m_stretchReads < 0 ||
        static_cast<double>(reads - m_stretchReads) >= m_readsPerRow * static_cast<double>(rows)) {
        m_watching = false;
        // The rows kept so far must come first, in the same order (orders that sort the
        // same may come in another order, and a list changed since it opened differs);
        // otherwise the cursor the list has goes on.
        m_query.continueWith(m_bulkSql);
        return;
    }
    startStretch();
}

bool OrderList::locate(std::string_view id) {
    m_locating = true;
    bool found = false;
    try {
        found = m_query.locate(columnName(Column::Id), id);
    } catch (...) {
        m_locating = false;
        throw;
    }
    m_locating = false;
    if (m_watching)
        startStretch();
    return found;
}

// An edit settles under the lock as a move settles it.
RowWalk::RowWalk(db::Query& list, Rows rows)
    : m_list(list), m_still(list), m_only(std::move(rows)) {
    m_list.settle();
    reach();
}

void RowWalk::next() {
    if (m_end)
        return;
    ++m_index;
    ++m_row;
    reach();
}

void RowWalk::reach() {
    if (m_only) {
        m_end = m_index >= m_only->size() || (*m_only)[m_index] >= m_list.fetchedCount();
        if (!m_end)
            m_row = (*m_only)[m_index];
        return;
    }
    m_end = m_row >= m_list.fetchedCount() && m_list.fetchMore(kWalkBatch) == 0;
}

namespace {

db::Query& atFirstRow(db::Query& list) {
    list.first();
    return list;
}

} // namespace

ListWalk::ListWalk(db::Query& list) : m_rows(atFirstRow(list)) {}

void ListWalk::next() {
    if (m_rows.atEnd())
        return;
    m_rows.next();
    if (!m_rows.atEnd())
        return;
    m_rows.list().last();
    m_rows.list().next();
}

} // namespace orders

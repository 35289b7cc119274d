/*
 * Runs a SELECT and presents its rows as a list with a current row, edited in place one row at a
 * time. An ordinary list grows as fetchMore appends from m_cursor; a keyed one has its full length
 * from the start, and ensureLoaded fills a page of rows when one of them is read. Edits gather in
 * m_edit, over the stored row, until post writes them or cancel drops them, and a move settles
 * them first. Listeners are told of each step through notify, mostly once the new state is in
 * place, so they may read the query from inside a call.
 */
#include "db/Query.h"

#include "db/Connection.h"
#include "db/ConnectionImpl.h"
#include "db/DatabaseError.h"
#include "db/ResultCursor.h"
#include "db/RowStore.h"
#include "db/RowWriter.h"
#include "db/SqlText.h"
#include "db/StatementRunner.h"
#include "db/TextConversion.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <deque>

namespace db {

namespace {

// Rows asked for when a move runs past what has been fetched; recordCount takes 16 times as many
// at a time.
constexpr std::size_t kFetchBatch = 256;

// Characters of UTF-8 text, as a text column counts them.
std::size_t characters(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "čaj" is 4 bytes, C4 8D
    // 61 6A; 8D is skipped, so it counts as 3.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

namespace detail {

// The keys of a list read by key, parallel to its rows, and the pages of rows read lately.
struct KeyedRows {
    // Rows read by one statement; a screen of rows and a walk's next stretch take one.
    static constexpr std::size_t kPage = 128;
    // Pages kept read: a few thousand rows, whatever the length of the list.
    static constexpr std::size_t kKeptPages = 64;

    // Streamed rows that match no key nearby before the stream is given up.
    static constexpr std::size_t kMostSkipped = 256;
    // How far ahead a streamed row may find its key: the orders between went or moved.
    static constexpr std::size_t kLookAhead = 8;

    // Takes kPage parameters whatever the page holds, so one text serves full and short pages
    // alike.
    std::string rowsSql; // with its parameter list
    std::string keyColumn;
    // Position of keyColumn in m_fields, known once the fields are described. Rows of the stream
    // are read at the same position.
    std::size_t keyField = 0;
    // keys[i] belongs to row i of m_rows: whatever inserts or erases a row there must do the same
    // here, as startNewRow and removeRow do.
    std::vector<std::int64_t> keys;
    // Page numbers, in the order placePage filled them. A page loaded again is listed again, so a
    // number can occur twice.
    std::deque<std::size_t> pages; // oldest first
    // Every key's row in the keys' order, for a walk from the start: one statement instead
    // of one a page. Empty once it fell behind or failed.
    std::string streamSql;
    // Opened by the first page load that can use it, not with the list.
    std::unique_ptr<ResultCursor> stream;
    std::size_t streamAt = 0;                  // the row the stream's next row belongs to
    std::optional<std::vector<Value>> pending; // read from the stream, not placed yet
};

} // namespace detail

namespace {

// `rowsSql` has to end where a parenthesised list may follow; kPage question marks are put after
// it.
std::string withKeyList(std::string_view rowsSql) {
    std::string text = std::string(rowsSql) + " (";
    for (std::size_t i = 0; i < detail::KeyedRows::kPage; ++i)
        text += i == 0 ? "?" : ", ?";
    return text + ")\r\n";
}

// The keys of the rows from `first`, a page's worth, the last one repeated to fill the
// statement's parameters.
std::vector<Value> pageParams(const std::vector<std::int64_t>& keys, std::size_t first,
                              std::size_t end) {
    // With 300 keys, page 2 covers rows 256 to 299: 44 keys, then the last one 84 more times to
    // reach 128. A list of no keys gets default Values throughout, which is enough to start the
    // statement and describe its fields.
    std::vector<Value> params;
    params.reserve(detail::KeyedRows::kPage);
    for (std::size_t i = first; i < end; ++i)
        params.emplace_back(keys[i]);
    const Value filler = params.empty() ? Value{} : params.back();
    while (params.size() < detail::KeyedRows::kPage)
        params.push_back(filler);
    return params;
}

} // namespace

Query::Query(Connection& connection) : m_connection(&connection) {
    // The connection holds a plain pointer to this query, which the destructor has to take out
    // again.
    m_connection->impl().queries.push_back(this);
}

Query::~Query() {
    try {
        // A list still open notifies its listeners here, so those still registered must be alive.
        // close() can also refuse a walked list; the catch lets the destructor go on to leave the
        // connection's list, which would otherwise keep a dangling pointer.
        close();
    } catch (...) {
        // Closing only releases server handles; a dead connection has nothing to release.
    }
    // Without a connection there is no list of queries to leave.
    if (!m_connection)
        return;
    auto& qs = m_connection->impl().queries;
    qs.erase(std::remove(qs.begin(), qs.end(), this), qs.end());
}

Connection& Query::connection() const {
    if (!m_connection)
        throw refusal(Refusal::ConnectionGone);
    return *m_connection;
}

void Query::clearSql() {
    // Closing comes first because it throws while the list is walked, and the text is then left as
    // it was. Dropping m_keyed makes the next open() run the text itself.
    close();
    m_keyed.reset();
    m_sqlLines.clear();
}

void Query::addSql(std::string_view line) {
    close();
    m_keyed.reset();
    m_sqlLines.emplace_back(line);
}

void Query::setSql(std::string_view text) {
    close();
    m_keyed.reset();
    m_sqlLines.clear();
    // The whole text counts as one line, so sql() adds a single line end after it, whatever breaks
    // it has inside.
    m_sqlLines.emplace_back(text);
}

std::string Query::sql() const {
    std::string out;
    for (const std::string& line : m_sqlLines)
        out += line + "\r\n";
    return out;
}

void Query::setParams(std::vector<Value> params) {
    // Read when a statement starts: open, execute and continueWith. Setting them leaves a cursor
    // already running alone, but continueWith would start its statement with the new ones. A keyed
    // list does not use them.
    m_params = std::move(params);
}

bool Query::isOpen() const {
    return m_open;
}

QueryState Query::state() const {
    if (!m_open)
        return QueryState::Inactive;
    switch (m_edit.mode()) {
    case detail::EditBuffer::Mode::Edit:
        return QueryState::Edit;
    case detail::EditBuffer::Mode::Insert:
        return QueryState::Insert;
    case detail::EditBuffer::Mode::None:
        break;
    }
    return QueryState::Browse;
}

void Query::notify(const std::function<void(QueryListener&)>& f) {
    // Going through a copy lets a listener add or remove listeners during the call. One removed
    // meanwhile is skipped, so it may already be destroyed; one added hears from the next round
    // on.
    const std::vector<QueryListener*> round = m_listeners;
    for (QueryListener* l : round)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            f(*l);
}

void Query::addListener(QueryListener* l) {
    m_listeners.push_back(l);
}

void Query::removeListener(QueryListener* l) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

void Query::leaveEdit() {
    // Cleared before the call, so listeners asking state() already get Browse.
    m_edit.clear();
    notify([](QueryListener& l) { l.stateChanged(); });
}

void Query::setCurrent(std::optional<std::size_t> row) {
    // Notifies even when the row is the same. Callers moving to a row set m_bof and m_eof
    // beforehand, so that listeners see them in step with it.
    m_current = row;
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::open() {
    if (isOpen())
        return;
    checkNotWalked();
    // close() keeps m_keyed, so opening again reads the same keys in the same order, with fresh
    // rows.
    if (m_keyed) {
        openKeyedRows();
        return;
    }
    Connection& connection = this->connection();
    if (!connection.connected())
        connection.connect();
    auto& conn = connection.impl();
    Client& client = conn.requireClient();
    detail::Status st(client);
    // Held in a local until it has started and described its fields: a statement that fails before
    // that leaves the members untouched.
    auto cursor = std::make_unique<detail::ResultCursor>(conn, sql());
    cursor->start(st, m_params);
    m_fields = cursor->fields(st);
    m_cursor = std::move(cursor);
    m_rows = std::make_unique<RowStore>(m_fields.size());
    // The writer is built from m_fields, which have just been replaced; writer() makes a new one
    // when needed.
    m_writer.reset();
    m_edit.clear();
    // m_open is still false, so fetchMore announces no rows, and with none stored it skips the
    // before-fetch hook. opened() announces the list as a whole.
    try {
        // The server may fail only when the first row is asked for (a sort that cannot
        // convert a value); the list then stays closed.
        fetchMore(1);
    } catch (...) {
        m_cursor.reset();
        m_rows.reset();
        throw;
    }
    opened();
}

void Query::opened() {
    m_open = true;
    // With 3 rows the current one is 0, m_bof is true and m_eof false; with none there is no
    // current row and both are true.
    m_current = m_rows->size() > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    m_bof = true;
    m_eof = !m_current;
    notify([](QueryListener& l) { l.queryReset(); });
    notify([](QueryListener& l) { l.stateChanged(); });
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::openKeyed(std::string_view statement, std::string_view rowsSql,
                      std::string_view keyColumn, std::vector<std::int64_t> keys,
                      std::string_view streamSql) {
    close();
    // close() returns early on a closed list without this check, so it is made here as well.
    checkNotWalked();
    // This is what sql() returns; opening by key runs rowsSql instead.
    m_sqlLines = {std::string(statement)};
    auto keyed = std::make_unique<detail::KeyedRows>();
    keyed->rowsSql = withKeyList(rowsSql);
    keyed->keyColumn = std::string(keyColumn);
    keyed->keys = std::move(keys);
    if (!streamSql.empty())
        keyed->streamSql = std::string(streamSql) + "\r\n";
    // Stored before the first read, so if that fails a later open() tries the same keys again.
    m_keyed = std::move(keyed);
    openKeyedRows();
}

void Query::openKeyedRows() {
    Connection& connection = this->connection();
    if (!connection.connected())
        connection.connect();
    auto& conn = connection.impl();
    detail::Status st(conn.requireClient());
    detail::KeyedRows& keyed = *m_keyed;
    // The first page's statement describes the fields, even for a list of no keys.
    detail::ResultCursor cursor(conn, keyed.rowsSql);
    cursor.start(st,
                 pageParams(keyed.keys, 0, std::min(keyed.keys.size(), detail::KeyedRows::kPage)));
    m_fields = cursor.fields(st);
    // Looks the name up in m_fields, so it has to follow their assignment; an unknown key column
    // is refused here, before the stored rows are replaced.
    keyed.keyField = fieldIndex(keyed.keyColumn);
    keyed.pages.clear();
    keyed.stream.reset();
    keyed.streamAt = 0;
    keyed.pending.reset();
    // Without a cursor fetchMore returns 0 and allFetched is true, which suits a list whose length
    // is known.
    m_cursor.reset();
    m_rows = std::make_unique<RowStore>(m_fields.size());
    // 300 keys make 300 rows at once, so counting and moving need no reading; their values come
    // page by page.
    m_rows->appendUnloaded(keyed.keys.size());
    m_writer.reset();
    m_edit.clear();
    try {
        if (!keyed.keys.empty())
            placePage(st, cursor, 0);
    } catch (...) {
        m_rows.reset();
        throw;
    }
    opened();
}

// Does nothing for an ordinary list, whose rows are stored as they are fetched. Row 300 of a keyed
// list loads page 2, rows 256 to 383. Code that reads m_rows directly has to call this first.
void Query::ensureLoaded(std::size_t row) const {
    if (m_keyed && m_rows && row < m_rows->size() && !m_rows->loaded(row))
        loadPage(row / detail::KeyedRows::kPage);
}

void Query::loadPage(std::size_t page) const {
    const std::size_t first = page * detail::KeyedRows::kPage;
    const std::size_t end = std::min(m_rows->size(), first + detail::KeyedRows::kPage);
    auto& conn = connection().impl();
    detail::Status st(conn.requireClient());
    // The stream serves a page that begins at most kPage rows past its position. Standing at 256
    // it serves page 2 or page 3, which begin at 256 and 384; a jump to page 5, beginning at 640,
    // is read by key, and so is a step back to page 1.
    const detail::KeyedRows& keyed = *m_keyed;
    // A walk's next page comes from the stream, when there is one; what it does not give
    // (orders changed since the keys were chosen) is read by key.
    if (!keyed.streamSql.empty() && keyed.streamAt <= first &&
        first <= keyed.streamAt + detail::KeyedRows::kPage)
        stream(st, end);
    detail::ResultCursor cursor(conn, keyed.rowsSql);
    // One gap is enough to run the statement for the whole page; placePage leaves the rows the
    // stream has already filled.
    bool missing = false;
    for (std::size_t at = first; at < end && !missing; ++at)
        missing = !m_rows->loaded(at);
    if (missing)
        cursor.start(st, pageParams(keyed.keys, first, end));
    // Called even when nothing was missing, since it also records the page and unloads old ones.
    placePage(st, cursor, page);
}

// Reads the stream forward until its position reaches `end`, putting each row where its key stands
// in the list. It may stop short and leave rows unloaded; loadPage then reads them by key.
void Query::stream(detail::Status& st, std::size_t end) const {
    detail::KeyedRows& keyed = *m_keyed;
    // Clearing streamSql is what keeps loadPage from trying again; opening the same keyed list
    // once more does not bring it back, a new openKeyed does.
    const auto giveUp = [&keyed] {
        keyed.stream.reset();
        keyed.streamSql.clear();
        keyed.pending.reset();
    };
    if (!keyed.stream) {
        auto cursor = std::make_unique<detail::ResultCursor>(connection().impl(), keyed.streamSql);
        try {
            // Started without parameters, so the stream's text must not have any.
            cursor->start(st, {});
        } catch (const DatabaseError&) {
            giveUp(); // the plan it names is not there: the keys serve
            return;
        }
        // Its rows go into m_rows by position and their key is taken at keyField, so a different
        // number of columns cannot be used.
        if (cursor->columnCount() != m_fields.size())
            return giveUp();
        keyed.stream = std::move(cursor);
    }
    // Counted afresh in each call; the 257th row without a key nearby ends the stream.
    std::size_t skipped = 0;
    // A reference, so the position outlasts the call and the next page goes on from there.
    std::size_t& at = keyed.streamAt;
    while (at < end) {
        if (!keyed.pending) {
            std::vector<Value> row;
            if (!keyed.stream->fetch(st, row))
                return giveUp();
            keyed.pending = std::move(row);
        }
        const auto* key = std::get_if<std::int64_t>(&(*keyed.pending)[keyed.keyField]);
        const std::size_t ahead = std::min(end, at + detail::KeyedRows::kLookAhead);
        // With `at` 130 and a row whose key stands at 133, the row goes to 133 and the position
        // becomes 134. Rows 130 to 132 stay unloaded, to be read by key.
        std::size_t place = at;
        while (key && place < ahead && keyed.keys[place] != *key)
            ++place;
        if (!key || place == ahead) {
            // An order the list does not hold here: new, or moved since.
            keyed.pending.reset();
            if (++skipped > detail::KeyedRows::kMostSkipped)
                return giveUp();
            continue;
        }
        // The first page is read by key on opening, so a walk's stream passes over rows already
        // loaded; those keep what they have.
        if (!m_rows->loaded(place))
            m_rows->replace(place, *keyed.pending);
        keyed.pending.reset();
        at = place + 1;
    }
}

// Leaves every row of the page loaded, then unloads the oldest pages beyond kKeptPages, so memory
// stays bounded however long the list is.
void Query::placePage(detail::Status& st, detail::ResultCursor& cursor, std::size_t page) const {
    detail::KeyedRows& keyed = *m_keyed;
    const std::size_t first = page * detail::KeyedRows::kPage;
    const std::size_t end = std::min(m_rows->size(), first + detail::KeyedRows::kPage);
    std::vector<Value> row;
    while (!cursor.done() && cursor.fetch(st, row)) {
        const auto* key = std::get_if<std::int64_t>(&row[keyed.keyField]);
        if (!key)
            continue;
        // Rows are matched by key, so the statement's own order does not matter. The loop does not
        // stop at a match: a key listed twice in the page fills both rows.
        for (std::size_t at = first; at < end; ++at)
            if (keyed.keys[at] == *key && !m_rows->loaded(at))
                m_rows->replace(at, row);
    }
    // A key that brought no row gets a blank one holding just the key. It counts as loaded, so
    // reading it does not run the statement again and again.
    for (std::size_t at = first; at < end; ++at)
        if (!m_rows->loaded(at)) {
            std::vector<Value> gone(m_fields.size());
            gone[keyed.keyField] = keyed.keys[at];
            m_rows->replace(at, gone);
        }
    keyed.pages.push_back(page);
    while (keyed.pages.size() > detail::KeyedRows::kKeptPages) {
        const std::size_t old = keyed.pages.front();
        keyed.pages.pop_front();
        // An older entry for the page just filled is dropped from the queue without unloading the
        // rows placed above.
        if (old == page)
            continue;
        // The current row stays loaded when its page goes, as it may be the one being edited.
        const std::size_t from = old * detail::KeyedRows::kPage;
        for (std::size_t at = from; at < std::min(m_rows->size(), from + detail::KeyedRows::kPage);
             ++at)
            if (at != m_current && m_rows->loaded(at))
                m_rows->unload(at);
    }
}

void Query::close() {
    if (!isOpen())
        return;
    // From here an edit in progress is dropped, not posted. m_fields and m_keyed remain for a
    // later open().
    checkNotWalked();
    m_cursor.reset();
    m_rows.reset();
    m_current.reset();
    m_edit.clear();
    m_eof = m_bof = true;
    m_open = false;
    notify([](QueryListener& l) { l.queryReset(); });
    notify([](QueryListener& l) { l.stateChanged(); });
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::execute() {
    close();
    if (!connection().connected())
        connection().connect();
    detail::runStatement(connection().impl(), sql(), m_params, nullptr, detail::KeepPrepared::Yes);
}

std::size_t Query::fetchMore(std::size_t n) {
    if (!m_cursor || m_cursor->done())
        return 0;
    // The hook is skipped for the first rows. It may call continueWith, which replaces m_cursor,
    // so the cursor is not held across it.
    if (m_beforeFetch && m_rows->size() > 0)
        m_beforeFetch();
    detail::ResultCursor& c = *m_cursor; // the hook may have replaced it
    detail::Status st(c.client());
    std::size_t first = m_rows->size();
    std::size_t got = 0;
    std::vector<Value> row(m_fields.size());
    while (got < n && c.fetch(st, row)) {
        m_rows->append(row);
        ++got;
    }
    // Sent once the rows are stored: with 256 already there and 40 fetched, listeners hear first
    // 256 and count 40, and can read rows 256 to 295.
    if (got > 0 && isOpen())
        notify([first, got](QueryListener& l) { l.rowsFetched(first, got); });
    return got;
}

std::string Query::plan() const {
    return m_cursor ? m_cursor->plan() : std::string();
}

// Replaces the open cursor with one of another statement, provided that statement begins with the
// rows already stored, since fetchMore appends its rows after them. On false the old cursor and
// the rows are as before.
bool Query::continueWith(std::string_view text) {
    if (!m_cursor || !m_rows)
        return false;
    auto& conn = connection().impl();
    detail::Status st(conn.requireClient());
    auto other = std::make_unique<detail::ResultCursor>(conn, std::string(text) + "\r\n");
    try {
        other->start(st, m_params);
        if (!other->startsWith(st, *m_rows))
            return false;
    } catch (const DatabaseError&) {
        return false; // the open cursor still works
    }
    m_cursor = std::move(other);
    return true;
}

void Query::setBeforeFetch(std::function<void()> hook) {
    m_beforeFetch = std::move(hook);
}

bool Query::allFetched() const {
    // True as well for a closed list and for a keyed one, which have no cursor.
    return !m_cursor || m_cursor->done();
}

std::size_t Query::fetchedCount() const {
    return m_rows ? m_rows->size() : 0;
}

std::size_t Query::recordCount() {
    if (!isOpen())
        return 0;
    // Fetches the rest of the list to count it. 10000 rows come as 4096, 4096 and 1808, and the
    // next call returns 0 and ends the loop.
    while (fetchMore(kFetchBatch * 16) > 0) {
    }
    return m_rows->size();
}

bool Query::isEmpty() {
    if (!isOpen())
        return true;
    if (m_rows->size() == 0)
        fetchMore(1);
    return m_rows->size() == 0;
}

void Query::checkActive(const char* what) const {
    if (!isOpen())
        throw refusal(Refusal::ListClosed, {what});
}

void Query::checkNotWalked() const {
    if (walkLocked())
        throw refusal(Refusal::ListWalked);
}

void Query::settleEdit() {
    if (!editing())
        return;
    // Lets listeners put input they still hold into the edit buffer; asking modified() earlier
    // would miss it. An untouched new row is then dropped rather than written. If post() throws,
    // the caller's move does not take place.
    notify([](QueryListener& l) { l.updateRecord(); });
    if (m_edit.modified())
        post();
    else
        cancel();
}

void Query::first() {
    checkActive("kretanje kroz listu");
    settleEdit();
    // Asked after settling, which may have dropped the list's one row.
    if (isEmpty()) {
        setCurrent(std::nullopt);
        m_eof = m_bof = true;
        return;
    }
    m_bof = true;
    m_eof = false;
    setCurrent(0);
}

void Query::next() {
    checkActive("kretanje kroz listu");
    settleEdit();
    if (!m_current) {
        m_eof = true;
        return;
    }
    // With 256 rows stored and row 255 current, row 256 has to be fetched first. When nothing
    // comes, m_eof is set and the current row stays on the last one.
    std::size_t want = *m_current + 1;
    if (want < m_rows->size() || fetchMore(kFetchBatch) > 0) {
        m_bof = false;
        setCurrent(want);
    } else {
        m_eof = true;
    }
}

void Query::prior() {
    checkActive("kretanje kroz listu");
    settleEdit();
    // m_bof is set by trying to go above the first row; arriving at row 0 from below does not set
    // it.
    if (!m_current || *m_current == 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    setCurrent(*m_current - 1);
}

void Query::last() {
    checkActive("kretanje kroz listu");
    settleEdit();
    // The last row is not known until everything is fetched.
    recordCount();
    if (m_rows->size() == 0) {
        m_eof = m_bof = true;
        setCurrent(std::nullopt);
        return;
    }
    m_eof = true;
    m_bof = false;
    setCurrent(m_rows->size() - 1);
}

bool Query::moveTo(std::size_t row) {
    checkActive("kretanje kroz listu");
    // The same row returns early just in Browse: during an edit the call still has to settle it.
    if (m_current && *m_current == row && state() == QueryState::Browse)
        return true;
    const std::optional<std::size_t> newRow =
        state() == QueryState::Insert ? m_current : std::nullopt;
    // Tells a dropped new row from a posted one. With a blank row at 4 and a move to 7, dropping
    // it shifts the wanted row to 6; had it been posted, the count would be the same and 7 would
    // stand.
    const std::size_t rowsBefore = m_rows->size();
    settleEdit();
    if (newRow && m_rows->size() < rowsBefore && row > *newRow)
        --row; // the blank new row above it was dropped
    while (row >= m_rows->size() && fetchMore(kFetchBatch) > 0) {
    }
    if (row >= m_rows->size())
        return false;
    m_eof = m_bof = false;
    setCurrent(row);
    return true;
}

bool Query::eof() const {
    // A closed list counts as at its end, so a loop running until eof() stops.
    return !isOpen() || m_eof;
}
bool Query::bof() const {
    return !isOpen() || m_bof;
}
std::optional<std::size_t> Query::currentRow() const {
    return m_current;
}

std::size_t Query::fieldCount() const {
    return m_fields.size();
}
const FieldInfo& Query::field(std::size_t index) const {
    return m_fields.at(index);
}

std::optional<std::size_t> Query::findField(std::string_view name) const {
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (sameName(m_fields[i].name, name))
            return i;
    return std::nullopt;
}

std::size_t Query::fieldIndex(std::string_view name) const {
    if (auto i = findField(name))
        return *i;
    throw refusal(Refusal::UnknownColumn, {std::string(name)});
}

Value Query::value(std::size_t column) const {
    if (!m_current)
        return {};
    return valueAt(*m_current, column);
}

Value Query::valueAt(std::size_t row, std::size_t column) const {
    // A column or row out of range gives an empty Value instead of an error, so callers may ask
    // beyond the fetched rows.
    if (column >= m_fields.size() || !m_rows || row >= m_rows->size())
        return {};
    // The row being edited shows the buffer's values; m_rows still has those from before the edit.
    if (m_current && row == *m_current && editing())
        return m_edit.value(column);
    ensureLoaded(row);
    return m_rows->value(row, column);
}

std::string Query::text(std::size_t column) const {
    return valueToText(value(column));
}

std::string Query::textAt(std::size_t row, std::size_t column) const {
    return valueToText(valueAt(row, column));
}

std::string Query::fieldText(std::string_view name) const {
    return text(fieldIndex(name));
}

void Query::setFieldText(std::string_view name, std::string_view text) {
    setText(fieldIndex(name), text);
}

void Query::setText(std::size_t column, std::string_view text) {
    Value value;
    try {
        value = textToValue(m_fields.at(column), text);
    } catch (DatabaseError& e) {
        // The conversion sees just the text, so the column's name is added here before the error
        // goes on.
        e.setColumn(m_fields.at(column).name);
        throw;
    }
    setValue(column, std::move(value));
}

void Query::setValue(std::size_t column, Value v) {
    checkActive("upis");
    assert(column < m_fields.size() && "a column of this query");
    // The first value written starts the edit; on an empty list edit() appends a new row for it.
    if (!editing())
        edit();
    m_edit.set(column, std::move(v));
    if (m_current)
        notify([row = *m_current](QueryListener& l) { l.rowChanged(row); });
}

void Query::edit() {
    checkActive("izmena");
    if (editing())
        return;
    checkNotWalked();
    if (isEmpty() || !m_current) {
        append();
        return;
    }
    // The buffer starts from the stored row, so that row must be loaded.
    ensureLoaded(*m_current);
    m_edit.beginEdit(m_rows->row(*m_current));
    notify([](QueryListener& l) { l.stateChanged(); });
}

void Query::append() {
    checkActive("dodavanje");
    checkNotWalked();
    settleEdit();
    // The size is read after settling, which may drop a row. In a list not fully fetched the new
    // row follows those fetched so far, and later ones are appended behind it.
    startNewRow(m_rows->size());
}

void Query::insert() {
    checkActive("dodavanje");
    checkNotWalked();
    settleEdit();
    startNewRow(m_current.value_or(0));
}

void Query::startNewRow(std::size_t at) {
    notify([at](QueryListener& l) { l.rowAboutToBeInserted(at); });
    m_rows->insert(at, std::vector<Value>(m_fields.size()));
    // Keeps the keys parallel to the rows; 0 holds the place until post() puts in the new row's
    // key.
    if (m_keyed)
        m_keyed->keys.insert(m_keyed->keys.begin() + static_cast<std::ptrdiff_t>(at), 0);
    m_edit.beginInsert(m_fields.size());
    m_current = at;
    m_eof = m_bof = false;
    notify([at](QueryListener& l) { l.rowInserted(at); });
    notify([](QueryListener& l) { l.stateChanged(); });
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::removeRow(std::size_t row, NextCurrent next) {
    // The row that becomes current is fetched before the announcement, so nothing is
    // fetched between "about to" and "removed".
    if (next == NextCurrent::Below && row + 1 >= m_rows->size())
        fetchMore(1);
    // Sent while the row is still stored, as rowRemoved is sent once it is gone.
    notify([row](QueryListener& l) { l.rowAboutToBeRemoved(row); });
    m_rows->erase(row);
    if (m_keyed)
        m_keyed->keys.erase(m_keyed->keys.begin() + static_cast<std::ptrdiff_t>(row));
    const bool wasEditing = editing();
    m_edit.clear();
    // Removing row 4 of 10 with Below leaves 4 current, the former row 5; removing row 9 gives 8.
    // Above goes from 4 to 3, and from 0 stays at 0.
    if (m_rows->size() == 0)
        m_current.reset();
    else if (next == NextCurrent::Above)
        m_current = row > 0 ? row - 1 : 0;
    else
        m_current = std::min(row, m_rows->size() - 1);
    m_eof = m_bof = !m_current;
    notify([row](QueryListener& l) { l.rowRemoved(row); });
    if (wasEditing)
        notify([](QueryListener& l) { l.stateChanged(); });
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::cancel() {
    if (state() == QueryState::Edit) {
        // Taken before leaveEdit, whose listeners may move the current row. The stored row was not
        // touched by the edit, so clearing the buffer brings its values back.
        std::size_t row = *m_current;
        leaveEdit();
        notify([row](QueryListener& l) { l.rowChanged(row); });
    } else if (state() == QueryState::Insert) {
        removeRow(*m_current, NextCurrent::Above); // a dropped new row returns to the row above
    }
}

const detail::RowWriter& Query::writer() {
    if (!m_writer)
        m_writer = std::make_unique<detail::RowWriter>(
            detail::RowWriter::forColumns(connection().impl(), m_fields));
    return *m_writer;
}

void Query::post() {
    checkActive("čuvanje");
    // Comes before the editing check, because a listener handing over its input through setValue
    // may start the edit.
    notify([](QueryListener& l) { l.updateRecord(); });
    if (!editing())
        throw refusal(Refusal::NothingToPost);
    // An unchanged row needs no statement. An unchanged new row, on the other hand, is written
    // when post() is called directly.
    if (state() == QueryState::Edit && !m_edit.modified()) {
        cancel();
        return;
    }
    const detail::RowWriter& w = writer();
    const std::size_t row = *m_current;
    ensureLoaded(row);
    try {
        m_rows->replace(row, m_edit.write(connection().impl(), w, m_rows->row(row)));
        if (m_keyed) {
            // The written row may carry another key than before, above all a new row, whose key
            // was 0 until now.
            const Value key = m_rows->value(row, m_keyed->keyField);
            if (const auto* id = std::get_if<std::int64_t>(&key))
                m_keyed->keys[row] = *id;
        }
    } catch (const DatabaseError& e) {
        // Names the column and the lengths when some text is too long; otherwise it returns and
        // the server's error is thrown.
        if (e.kind() == ErrorKind::InvalidInput)
            refuseTooLongText();
        throw;
    }
    notify([](QueryListener& l) { l.stateChanged(); });
    notify([row](QueryListener& l) { l.rowChanged(row); });
}

void Query::refuseTooLongText() const {
    // Lengths are compared in characters, not bytes, so a letter of two bytes counts once. The
    // first column over its length is reported.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const FieldInfo& f = m_fields[i];
        const auto* text = std::get_if<std::string>(&m_edit.value(i));
        if (f.type != FieldType::Text || f.length <= 0 || !text)
            continue;
        const std::size_t count = characters(*text);
        if (count > static_cast<std::size_t>(f.length)) {
            DatabaseError error =
                refusal(Refusal::TooLong, {std::to_string(count), std::to_string(f.length)});
            error.setColumn(f.name);
            throw error;
        }
    }
}

void Query::remove() {
    checkActive("brisanje");
    checkNotWalked();
    if (state() == QueryState::Insert) {
        cancel();
        return;
    }
    if (isEmpty() || !m_current)
        throw refusal(Refusal::NothingToDelete);
    // Ends the edit first, so that the row as stored, not the edited one, goes to the writer.
    if (state() == QueryState::Edit)
        cancel();
    const detail::RowWriter& w = writer();
    std::size_t row = *m_current;
    ensureLoaded(row);
    // The server goes first: if it refuses, the exception leaves the list with its row.
    w.remove(connection().impl(), m_rows->row(row));
    removeRow(row, NextCurrent::Below);
}

bool Query::locate(std::string_view column, std::string_view text) {
    if (!isOpen())
        return false;
    settleEdit();
    const std::size_t col = fieldIndex(column);
    if (m_keyed && col == m_keyed->keyField) {
        // The keys are at hand: no row need be read to find one.
        std::int64_t key = 0;
        // The whole text has to be a number: "12" is looked up, while "12a", " 12" and an empty
        // text find nothing.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (error != std::errc() || end != text.data() + text.size())
            return false;
        for (std::size_t row = 0; row < m_keyed->keys.size(); ++row)
            if (m_keyed->keys[row] == key) {
                m_eof = m_bof = false;
                // The row itself may still be unloaded; it is read when its values are asked for.
                setCurrent(row);
                return true;
            }
        return false;
    }
    const Value wanted{std::string(text)};
    // Matches the shown text or a stored string equal to it, fetching on as needed. textAt comes
    // first because it loads a keyed row, which m_rows->value then reads. When nothing matches,
    // the current row stays where it was.
    for (std::size_t row = 0; row < m_rows->size() || fetchMore(kFetchBatch) > 0; ++row)
        if (textAt(row, col) == text || m_rows->value(row, col) == wanted) {
            m_eof = m_bof = false;
            setCurrent(row);
            return true;
        }
    return false;
}

} // namespace db

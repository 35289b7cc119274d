#include "db/Query.h"

#include "db/Connection.h"
#include "db/ConnectionImpl.h"
#include "db/DatabaseError.h"
#include "db/ResultCursor.h"
#include "db/RowStore.h"
#include "db/RowWriter.h"
#include "db/StatementRunner.h"
#include "db/TextConversion.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {

constexpr std::size_t kFetchBatch = 256;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

} // namespace

Query::Query(Connection& connection) : m_connection(&connection) {
    m_connection->impl().queries.push_back(this);
}

Query::~Query() {
    try {
        close();
    } catch (...) {
        // Closing only releases server handles; a dead connection has nothing to release.
    }
    if (!m_connection)
        return;
    auto& qs = m_connection->impl().queries;
    qs.erase(std::remove(qs.begin(), qs.end(), this), qs.end());
}

Connection& Query::connection() const {
    if (!m_connection)
        throw DatabaseError(ErrorKind::ConnectionLost, "Veza sa bazom podataka više ne postoji.");
    return *m_connection;
}

void Query::clearSql() {
    close();
    m_sqlLines.clear();
    m_bulkSql.clear();
}

void Query::addSql(std::string_view line) {
    close();
    m_sqlLines.emplace_back(line);
}

void Query::setSql(std::string_view text) {
    close();
    m_sqlLines.clear();
    m_bulkSql.clear();
    m_sqlLines.emplace_back(text);
}

void Query::setBulkSql(std::string_view text, double readsPerRow) {
    close();
    m_bulkSql = text;
    m_bulkReadsPerRow = readsPerRow;
}

std::string Query::sql() const {
    std::string out;
    for (const std::string& line : m_sqlLines)
        out += line + "\r\n";
    return out;
}

void Query::setParams(std::vector<Value> params) {
    m_params = std::move(params);
}

bool Query::isOpen() const {
    return m_state != QueryState::Inactive;
}

void Query::notify(const std::function<void(QueryListener&)>& f) {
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

void Query::setState(QueryState s) {
    if (m_state == s)
        return;
    m_state = s;
    notify([](QueryListener& l) { l.stateChanged(); });
}

void Query::setCurrent(std::optional<std::size_t> row) {
    m_current = row;
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::open() {
    if (isOpen())
        return;
    Connection& connection = this->connection();
    if (!connection.connected())
        connection.connect();
    auto& conn = connection.impl();
    Client& client = conn.requireClient();
    detail::Status st(client);
    auto cursor = std::make_unique<detail::ResultCursor>(conn, sql());
    cursor->start(st, m_params);
    m_fields = cursor->fields(st);
    m_cursor = std::move(cursor);
    m_rows = std::make_unique<RowStore>(m_fields.size());
    m_writer.reset();
    m_bulkTried = m_bulkSql.empty();
    if (!m_bulkTried) {
        // Only a walk along an index is worth leaving; a plan that sorts already stays.
        m_bulkTried = !m_cursor->walksIndex();
        m_walkRows = 0;
        m_walkReads = conn.pageReads();
    }
    m_modified = false;
    try {
        // The server may fail only when the first row is asked for (a sort that cannot
        // convert a value); the list then stays closed.
        fetchMore(1);
    } catch (...) {
        m_cursor.reset();
        m_rows.reset();
        throw;
    }
    m_state = QueryState::Browse;
    m_current = m_rows->size() > 0 ? std::optional<std::size_t>(0) : std::nullopt;
    m_bof = true;
    m_eof = !m_current;
    notify([](QueryListener& l) { l.queryReset(); });
    notify([](QueryListener& l) { l.stateChanged(); });
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::close() {
    if (!isOpen())
        return;
    m_cursor.reset();
    m_rows.reset();
    m_current.reset();
    m_editBuffer.clear();
    m_changed.clear();
    m_modified = false;
    m_eof = m_bof = true;
    m_state = QueryState::Inactive;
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
    if (!m_bulkTried && !m_locating && m_rows->size() >= m_walkRows + kBulkAfter)
        watchWalk();
    detail::ResultCursor& c = *m_cursor;
    detail::Status st(c.client());
    std::size_t first = m_rows->size();
    std::size_t got = 0;
    std::vector<Value> row(m_fields.size());
    while (got < n && c.fetch(st, row)) {
        m_rows->append(row);
        ++got;
    }
    if (got > 0 && isOpen())
        notify([first, got](QueryListener& l) { l.rowsFetched(first, got); });
    return got;
}

void Query::watchWalk() {
    const std::int64_t reads = connection().impl().pageReads();
    const std::size_t rows = m_rows->size() - m_walkRows;
    // A server that does not count its reads gets the scan and sort.
    if (reads < 0 || m_walkReads < 0 ||
        static_cast<double>(reads - m_walkReads) >= m_bulkReadsPerRow * static_cast<double>(rows)) {
        switchToBulk();
        return;
    }
    m_walkRows = m_rows->size();
    m_walkReads = reads;
}

void Query::switchToBulk() {
    m_bulkTried = true;
    auto& conn = connection().impl();
    detail::Status st(*conn.client);
    auto bulk = std::make_unique<detail::ResultCursor>(conn, m_bulkSql + "\r\n");
    try {
        bulk->start(st, m_params);
        // The rows kept so far must come first, in the same order (orders that sort the
        // same may come in another order, and a list changed since it opened differs).
        if (!bulk->startsWith(st, *m_rows))
            return;
    } catch (const DatabaseError&) {
        return; // the cursor the list has still works
    }
    m_cursor = std::move(bulk);
}

bool Query::allFetched() const {
    return !m_cursor || m_cursor->done();
}

std::size_t Query::fetchedCount() const {
    return m_rows ? m_rows->size() : 0;
}

std::size_t Query::recordCount() {
    if (!isOpen())
        return 0;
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
        throw DatabaseError(ErrorKind::InvalidInput, std::string("Operacija nije moguća (") + what +
                                                         "): lista nije otvorena.");
}

void Query::settleEdit() {
    if (m_state != QueryState::Edit && m_state != QueryState::Insert)
        return;
    notify([](QueryListener& l) { l.updateRecord(); });
    if (m_modified)
        post();
    else
        cancel();
}

void Query::first() {
    checkActive("kretanje kroz listu");
    settleEdit();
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
    if (m_current && *m_current == row && m_state == QueryState::Browse)
        return true;
    const std::optional<std::size_t> newRow =
        m_state == QueryState::Insert ? m_current : std::nullopt;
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
    throw DatabaseError(ErrorKind::InvalidInput, "Field not found: " + std::string(name));
}

Value Query::value(std::size_t column) const {
    if (!m_current)
        return {};
    return valueAt(*m_current, column);
}

Value Query::valueAt(std::size_t row, std::size_t column) const {
    if (column >= m_fields.size() || !m_rows || row >= m_rows->size())
        return {};
    if (m_current && row == *m_current &&
        (m_state == QueryState::Edit || m_state == QueryState::Insert))
        return m_editBuffer[column];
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
    setValue(column, textToValue(m_fields.at(column), text));
}

void Query::setValue(std::size_t column, Value v) {
    checkActive("upis");
    if (column >= m_fields.size())
        throw DatabaseError(ErrorKind::InvalidInput, "Field not found");
    if (m_state == QueryState::Browse)
        edit();
    m_editBuffer[column] = std::move(v);
    m_changed[column] = true;
    m_modified = true;
    if (m_current)
        notify([row = *m_current](QueryListener& l) { l.rowChanged(row); });
}

void Query::edit() {
    checkActive("izmena");
    if (m_state == QueryState::Edit || m_state == QueryState::Insert)
        return;
    if (isEmpty() || !m_current) {
        append();
        return;
    }
    m_editBuffer = m_rows->row(*m_current);
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    setState(QueryState::Edit);
}

void Query::append() {
    checkActive("dodavanje");
    settleEdit();
    startNewRow(m_rows->size());
}

void Query::insert() {
    checkActive("dodavanje");
    settleEdit();
    startNewRow(m_current.value_or(0));
}

void Query::startNewRow(std::size_t at) {
    notify([at](QueryListener& l) { l.rowAboutToBeInserted(at); });
    std::vector<Value> blank(m_fields.size());
    m_rows->insert(at, blank);
    m_editBuffer = blank;
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    m_state = QueryState::Insert;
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
    notify([row](QueryListener& l) { l.rowAboutToBeRemoved(row); });
    m_rows->erase(row);
    m_editBuffer.clear();
    m_modified = false;
    const QueryState before = m_state;
    m_state = QueryState::Browse;
    if (m_rows->size() == 0)
        m_current.reset();
    else if (next == NextCurrent::Above)
        m_current = row > 0 ? row - 1 : 0;
    else
        m_current = std::min(row, m_rows->size() - 1);
    m_eof = m_bof = !m_current;
    notify([row](QueryListener& l) { l.rowRemoved(row); });
    if (before != m_state)
        notify([](QueryListener& l) { l.stateChanged(); });
    notify([](QueryListener& l) { l.currentChanged(); });
}

void Query::cancel() {
    if (m_state == QueryState::Edit) {
        std::size_t row = *m_current;
        m_editBuffer.clear();
        m_modified = false;
        setState(QueryState::Browse);
        notify([row](QueryListener& l) { l.rowChanged(row); });
    } else if (m_state == QueryState::Insert) {
        removeRow(*m_current, NextCurrent::Above); // a dropped new row returns to the row above
    }
}

const detail::RowWriter& Query::writer() {
    if (!m_writer)
        m_writer = std::make_unique<detail::RowWriter>(detail::RowWriter::forQuery(*this));
    return *m_writer;
}

void Query::post() {
    checkActive("čuvanje");
    notify([](QueryListener& l) { l.updateRecord(); });
    if (m_state == QueryState::Insert)
        postInsert();
    else if (m_state == QueryState::Edit)
        postUpdate();
    else
        throw DatabaseError(ErrorKind::NotEditable,
                            "Nije moguće sačuvati: lista nije u stanju izmene ili unosa.");
}

void Query::postInsert() {
    std::vector<Value> stored = writer().insert(connection().impl(), m_editBuffer, m_changed);
    std::size_t row = *m_current;
    m_rows->replace(row, stored);
    m_editBuffer.clear();
    m_modified = false;
    setState(QueryState::Browse);
    notify([row](QueryListener& l) { l.rowChanged(row); });
}

void Query::postUpdate() {
    if (!m_modified) {
        cancel();
        return;
    }
    const detail::RowWriter& w = writer();
    std::size_t row = *m_current;
    w.update(connection().impl(), m_rows->row(row), m_editBuffer, m_changed);
    m_rows->replace(row, m_editBuffer);
    m_editBuffer.clear();
    m_modified = false;
    setState(QueryState::Browse);
    notify([row](QueryListener& l) { l.rowChanged(row); });
}

void Query::remove() {
    checkActive("brisanje");
    if (m_state == QueryState::Insert) {
        cancel();
        return;
    }
    if (isEmpty() || !m_current)
        throw DatabaseError(ErrorKind::InvalidInput, "Brisanje nije moguće: lista je prazna.");
    if (m_state == QueryState::Edit)
        cancel();
    const detail::RowWriter& w = writer();
    std::size_t row = *m_current;
    w.remove(connection().impl(), m_rows->row(row));
    removeRow(row, NextCurrent::Below);
}

bool Query::locate(std::string_view column, std::string_view text) {
    if (!isOpen())
        return false;
    settleEdit();
    std::size_t col = fieldIndex(column);
    const std::optional<std::size_t> found = findRow(col, text);
    if (found) {
        m_eof = m_bof = false;
        setCurrent(*found);
    }
    return found.has_value();
}

std::optional<std::size_t> Query::findRow(std::size_t col, std::string_view text) {
    // Finding one order walks the index up to it, however many pages that reads: sorting
    // the whole list instead costs more than the walk to any order but the last ones. The
    // rows read after it are judged on their own.
    const Value wanted{std::string(text)};
    std::optional<std::size_t> found;
    {
        struct Locating {
            bool& flag;
            explicit Locating(bool& f) : flag(f) { flag = true; }
            ~Locating() { flag = false; }
            Locating(const Locating&) = delete;
            Locating& operator=(const Locating&) = delete;
        } locating(m_locating);
        for (std::size_t row = 0; !found; ++row) {
            if (row >= m_rows->size() && fetchMore(kFetchBatch) == 0)
                break;
            if (m_rows->value(row, col) == wanted || textAt(row, col) == text)
                found = row;
        }
    }
    if (!m_bulkTried) {
        m_walkRows = m_rows->size();
        m_walkReads = connection().impl().pageReads();
    }
    return found;
}

} // namespace db

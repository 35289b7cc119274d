#include "db/Query.h"

#include "db/Connection.h"
#include "db/ConnectionImpl.h"
#include "db/DatabaseError.h"
#include "db/Message.h"
#include "db/RowStore.h"
#include "db/TextConversion.h"

#include <algorithm>
#include <cctype>

namespace db {

using namespace Firebird;

namespace {

constexpr std::size_t kFetchBatch = 256;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    return out + "\"";
}

} // namespace

// The open cursor of a query: its read transaction, statement and result set.
struct Query::Cursor {
    detail::ConnectionImpl& conn;
    std::string sql;
    detail::Released<IStatement> statement;
    detail::Released<ITransaction> transaction;
    detail::Released<IResultSet> resultSet;
    detail::MessageLayout layout;
    std::vector<unsigned char> buffer;

    explicit Cursor(detail::ConnectionImpl& c) : conn(c) {}
    ~Cursor() { finish(); }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    bool done() const { return resultSet == nullptr; }

    // Runs `sql` with `params` in a read transaction of its own, up to its first row.
    void start(detail::Status& st, const std::vector<Value>& params) {
        transaction = conn.startRead(st);
        statement = conn.prepare(st, transaction.get(), sql);
        layout = detail::outputLayout(st, statement.get());
        std::vector<unsigned char> input;
        detail::MessageLayout inLayout = detail::inputMessage(st, statement.get(), params, input);
        resultSet.reset(statement->openCursor(st.get(), transaction.get(), inLayout.metadata(),
                                              input.empty() ? nullptr : input.data(),
                                              layout.metadata(), 0));
        st.check();
        buffer.assign(layout.length(), 0);
    }

    // Ends the server side once every row is read, or at close; never throws. Whatever
    // cannot be ended (the connection is gone) is only released.
    void finish() noexcept {
        if (!conn.client) {
            resultSet.reset();
            transaction.reset();
            statement.reset();
            return;
        }
        detail::Status st(*conn.client);
        detail::endOrRelease(resultSet, st, [](IResultSet* r, auto* w) { r->close(w); });
        detail::Status st2(*conn.client);
        detail::endOrRelease(transaction, st2, [](ITransaction* t, auto* w) { t->commit(w); });
        if (statement && conn.attachment)
            conn.giveBack(sql, std::move(statement));
        statement.reset();
    }
};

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
    auto cursor = std::make_unique<Cursor>(conn);
    cursor->sql = sql();
    cursor->start(st, m_params);
    {
        detail::Released<IMessageMetadata> meta(cursor->statement->getOutputMetadata(st.get()));
        st.check();
        m_fields = detail::describe(st, meta.get());
    }
    m_cursor = std::move(cursor);
    m_rows = std::make_unique<RowStore>(m_fields.size());
    m_editingInfoLoaded = false;
    m_bulkTried = m_bulkSql.empty();
    if (!m_bulkTried) {
        // Only a walk along an index is worth leaving; a plan that sorts already stays.
        detail::Status planStatus(client);
        const char* plan = m_cursor->statement->getPlan(planStatus.get(), false);
        m_bulkTried = planStatus.failed() || !plan ||
                      std::string_view(plan).find(" ORDER ") == std::string_view::npos;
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
    runWrite(sql(), m_params, nullptr);
}

std::size_t Query::fetchMore(std::size_t n) {
    if (!m_cursor || m_cursor->done())
        return 0;
    if (!m_bulkTried && m_rows->size() >= m_walkRows + kBulkAfter)
        watchWalk();
    Cursor& c = *m_cursor;
    detail::Status st(*c.conn.client);
    std::size_t first = m_rows->size();
    std::size_t got = 0;
    std::vector<Value> row(m_fields.size());
    auto readBlob = [&c](const ISC_QUAD& id) { return c.conn.readBlob(c.transaction.get(), id); };
    while (got < n) {
        int rc = c.resultSet->fetchNext(st.get(), c.buffer.data());
        st.check();
        if (rc != IStatus::RESULT_OK) {
            c.finish();
            break;
        }
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = detail::decode(c.layout.slots()[i], c.buffer.data(), readBlob);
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
    auto bulk = std::make_unique<Cursor>(conn);
    try {
        bulk->sql = m_bulkSql + "\r\n";
        bulk->start(st, m_params);
        if (bulk->layout.slots().size() != m_fields.size())
            return;
        // The rows kept so far must come first, in the same order (orders that sort the
        // same may come in another order, and a list changed since it opened differs).
        auto readBlob = [&bulk](const ISC_QUAD& id) {
            return bulk->conn.readBlob(bulk->transaction.get(), id);
        };
        for (std::size_t row = 0; row < m_rows->size(); ++row) {
            if (bulk->resultSet->fetchNext(st.get(), bulk->buffer.data()) != IStatus::RESULT_OK)
                return;
            st.check();
            for (std::size_t i = 0; i < m_fields.size(); ++i)
                if (!(detail::decode(bulk->layout.slots()[i], bulk->buffer.data(), readBlob) ==
                      m_rows->value(row, i)))
                    return;
        }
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
        throw DatabaseError(ErrorKind::InvalidInput,
                            std::string("Operacija nije moguća: lista nije otvorena (") + what +
                                ").");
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
    checkActive("first");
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
    checkActive("next");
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
    checkActive("prior");
    settleEdit();
    if (!m_current || *m_current == 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    setCurrent(*m_current - 1);
}

void Query::last() {
    checkActive("last");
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
    checkActive("move");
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
    checkActive("write");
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
    checkActive("edit");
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
    checkActive("append");
    settleEdit();
    startNewRow(m_rows->size());
}

void Query::insert() {
    checkActive("insert");
    settleEdit();
    startNewRow(m_current.value_or(0));
}

void Query::startNewRow(std::size_t at) {
    std::vector<Value> blank(m_fields.size());
    m_rows->insert(at, blank);
    m_editBuffer = blank;
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    m_state = QueryState::Insert;
    m_eof = m_bof = false;
    notify([at](QueryListener& l) { l.rowInserted(at); });
    notify([](QueryListener& l) { l.stateChanged(); });
    setCurrent(at);
}

void Query::cancel() {
    if (m_state == QueryState::Edit) {
        std::size_t row = *m_current;
        m_editBuffer.clear();
        m_modified = false;
        setState(QueryState::Browse);
        notify([row](QueryListener& l) { l.rowChanged(row); });
    } else if (m_state == QueryState::Insert) {
        std::size_t row = *m_current;
        m_rows->erase(row);
        m_editBuffer.clear();
        m_modified = false;
        m_state = QueryState::Browse;
        notify([row](QueryListener& l) { l.rowRemoved(row); });
        notify([](QueryListener& l) { l.stateChanged(); });
        if (m_rows->size() == 0)
            setCurrent(std::nullopt);
        else
            setCurrent(row > 0 ? row - 1 : 0);
        m_eof = m_bof = !m_current;
    }
}

void Query::loadEditingInfo() {
    if (m_editingInfoLoaded)
        return;
    std::string table;
    for (const FieldInfo& f : m_fields) {
        if (f.relation.empty() || (!table.empty() && f.relation != table))
            throw DatabaseError(ErrorKind::NotEditable,
                                "Ova lista se ne može menjati: redovi nisu iz jedne tabele.");
        table = f.relation;
    }
    Query keys(connection());
    keys.setSql("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS c "
                "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                "ORDER BY s.RDB$FIELD_POSITION");
    keys.setParams({table});
    keys.open();
    std::vector<std::size_t> keyColumns;
    for (keys.first(); !keys.eof(); keys.next()) {
        std::string name = keys.text(0);
        auto idx = findField(name);
        if (!idx)
            throw DatabaseError(ErrorKind::NotEditable,
                                "Ova lista se ne može menjati: ključna kolona " + name +
                                    " nije u listi.");
        keyColumns.push_back(*idx);
    }
    if (keyColumns.empty())
        throw DatabaseError(ErrorKind::NotEditable, "Ova lista se ne može menjati: tabela " +
                                                        table + " nema primarni ključ.");
    m_table = table;
    m_keyColumns = std::move(keyColumns);
    m_editingInfoLoaded = true;
}

void Query::post() {
    checkActive("post");
    notify([](QueryListener& l) { l.updateRecord(); });
    if (m_state == QueryState::Insert)
        postInsert();
    else if (m_state == QueryState::Edit)
        postUpdate();
    else
        throw DatabaseError(ErrorKind::NotEditable,
                            "Nije moguće sačuvati: lista nije u stanju izmene ili unosa.");
}

std::uint64_t Query::runWrite(const std::string& text, const std::vector<Value>& params,
                              std::vector<Value>* returned) {
    auto& conn = connection().impl();
    Client& client = conn.requireClient();
    detail::Status st(client);
    detail::TransactionGuard tra(client, conn.startWrite(st));
    detail::Released<IStatement> prepared = conn.prepare(st, tra.get(), text);
    IStatement* stmt = prepared.get();
    // The statement goes back to the cache on every path, a failed run included.
    struct GiveBack {
        detail::ConnectionImpl& c;
        const std::string& sql;
        detail::Released<IStatement>& s;
        ~GiveBack() { c.giveBack(sql, std::move(s)); }
    } giveBack{conn, text, prepared};
    std::vector<unsigned char> input;
    detail::MessageLayout inLayout = detail::inputMessage(st, stmt, params, input);
    detail::MessageLayout outLayout;
    std::vector<unsigned char> output;
    if (returned) {
        outLayout = detail::outputLayout(st, stmt);
        output.assign(outLayout.length(), 0);
    }
    stmt->execute(st.get(), tra.get(), inLayout.metadata(), input.empty() ? nullptr : input.data(),
                  returned ? outLayout.metadata() : nullptr, returned ? output.data() : nullptr);
    st.check();
    std::uint64_t affected = stmt->getAffectedRecords(st.get());
    st.check();
    if (returned) {
        auto readBlob = [&conn, &tra](const ISC_QUAD& id) { return conn.readBlob(tra.get(), id); };
        returned->resize(outLayout.slots().size());
        for (std::size_t i = 0; i < returned->size(); ++i)
            (*returned)[i] = detail::decode(outLayout.slots()[i], output.data(), readBlob);
    }
    tra.commit(st);
    return affected;
}

void Query::postInsert() {
    loadEditingInfo();
    std::string columns, marks, returning;
    std::vector<Value> params;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        returning += (i ? "," : "") + quoted(m_fields[i].name);
        if (!m_changed[i])
            continue;
        columns += (params.empty() ? "" : ",") + quoted(m_fields[i].name);
        marks += params.empty() ? "?" : ",?";
        params.push_back(m_editBuffer[i]);
    }
    // Unwritten columns are left out so the table's defaults fill them; RETURNING hands
    // back the stored row with its defaults and the number the trigger gave it.
    std::string text =
        "INSERT INTO " + quoted(m_table) +
        (params.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + marks + ")") +
        " RETURNING " + returning;
    std::vector<Value> stored;
    runWrite(text, params, &stored);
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
    loadEditingInfo();
    std::size_t row = *m_current;
    std::vector<Value> original = m_rows->row(row);
    std::string sets, where;
    std::vector<Value> params;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_changed[i])
            continue;
        sets += (params.empty() ? "" : ",") + quoted(m_fields[i].name) + "=?";
        params.push_back(m_editBuffer[i]);
    }
    // The key finds the row; the other original values make sure nobody changed it
    // meanwhile, so a concurrent edit is reported instead of overwritten.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        FieldType t = m_fields[i].type;
        if (t == FieldType::Blob || t == FieldType::Float)
            continue;
        where +=
            (where.empty() ? "" : " AND ") + quoted(m_fields[i].name) + " IS NOT DISTINCT FROM ?";
        params.push_back(original[i]);
    }
    std::string text = "UPDATE " + quoted(m_table) + " SET " + sets + " WHERE " + where;
    if (runWrite(text, params, nullptr) == 0)
        throw DatabaseError(ErrorKind::UpdateConflict,
                            "Zapis je u međuvremenu izmenjen ili obrisan na drugom mestu; "
                            "izmene nisu sačuvane. Osvežite listu pa pokušajte ponovo.");
    m_rows->replace(row, m_editBuffer);
    m_editBuffer.clear();
    m_modified = false;
    setState(QueryState::Browse);
    notify([row](QueryListener& l) { l.rowChanged(row); });
}

void Query::remove() {
    checkActive("delete");
    if (m_state == QueryState::Insert) {
        cancel();
        return;
    }
    if (isEmpty() || !m_current)
        throw DatabaseError(ErrorKind::InvalidInput, "Brisanje nije moguće: lista je prazna.");
    if (m_state == QueryState::Edit)
        cancel();
    loadEditingInfo();
    std::size_t row = *m_current;
    std::string where;
    std::vector<Value> params;
    for (std::size_t k : m_keyColumns) {
        where += (where.empty() ? "" : " AND ") + quoted(m_fields[k].name) + "=?";
        params.push_back(m_rows->value(row, k));
    }
    std::string text = "DELETE FROM " + quoted(m_table) + " WHERE " + where;
    // A row another desk deleted already is gone either way.
    runWrite(text, params, nullptr);
    m_rows->erase(row);
    notify([row](QueryListener& l) { l.rowRemoved(row); });
    if (row >= m_rows->size())
        fetchMore(1);
    if (m_rows->size() == 0) {
        m_eof = m_bof = true;
        setCurrent(std::nullopt);
    } else {
        setCurrent(std::min(row, m_rows->size() - 1));
    }
}

bool Query::locate(std::string_view column, std::string_view text) {
    if (!isOpen())
        return false;
    settleEdit();
    std::size_t col = fieldIndex(column);
    for (std::size_t row = 0;; ++row) {
        if (row >= m_rows->size() && fetchMore(kFetchBatch) == 0)
            return false;
        if (m_rows->value(row, col) == Value{std::string(text)} || textAt(row, col) == text) {
            m_eof = m_bof = false;
            setCurrent(row);
            return true;
        }
    }
}

} // namespace db

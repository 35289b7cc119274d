/*
 * Runs one statement in a read transaction of its own and turns each message buffer the server
 * fills into a row of values. start() must come first, since it obtains the transaction, the
 * statement and the output layout that fetch() decodes with. Reading past the last row ends
 * everything at once through finish(), which hands the statement back for reuse.
 */
#include "db/ResultCursor.h"

namespace db::detail {

using namespace Firebird;

void ResultCursor::start(Status& st, const std::vector<Value>& params) {
    m_transaction = m_conn.startRead(st);
    m_statement = m_conn.prepare(st, m_transaction.get(), m_sql);
    m_layout = outputLayout(st, m_statement.get());
    std::vector<unsigned char> input;
    MessageLayout inLayout = inputMessage(st, m_statement.get(), params, input);
    m_resultSet.reset(m_statement->openCursor(st.get(), m_transaction.get(), inLayout.metadata(),
                                              input.empty() ? nullptr : input.data(),
                                              m_layout.metadata(), 0));
    m_buffer.assign(m_layout.length(), 0);
}

std::vector<FieldInfo> ResultCursor::fields(Status& st) const {
    // Uses the statement's own metadata rather than m_layout, whose types are coerced for
    // decoding.
    Released<IMessageMetadata> meta(m_statement->getOutputMetadata(st.get()));
    return describe(st, meta.get());
}

std::string ResultCursor::plan() const {
    if (!m_statement)
        return {}; // every row is read: the statement went back to the cache
    Status st(*m_conn.client);
    const char* plan = m_statement->getPlan(st.quiet(), false);
    return !st.failed() && plan ? std::string(plan) : std::string();
}

bool ResultCursor::fetch(Status& st, std::vector<Value>& row) {
    int rc = m_resultSet->fetchNext(st.get(), m_buffer.data());
    if (rc != IStatus::RESULT_OK) {
        // The result set is gone after this, so fetch() must not be called again once it has
        // returned false.
        finish();
        return false;
    }
    // Blobs are read through the cursor's transaction, so they are decoded here, while it is still
    // open.
    auto readBlob = [this](const ISC_QUAD& id) { return m_conn.readBlob(m_transaction.get(), id); };
    row.resize(m_layout.slots().size());
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = decode(m_layout.slots()[i], m_buffer.data(), readBlob);
    return true;
}

bool ResultCursor::startsWith(Status& st, const RowStore& rows) {
    if (columnCount() != rows.columns())
        return false;
    std::vector<Value> fetched;
    // Reading moves the cursor on, so after a mismatch it is of no use for continuing. With no
    // kept rows the answer is true without a fetch.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (!fetch(st, fetched) || fetched != rows.row(row))
            return false;
    return true;
}

void ResultCursor::finish() noexcept {
    // With no client there is no status to pass to closing calls, so the references are just
    // dropped.
    if (!m_conn.client) {
        m_resultSet.reset();
        m_transaction.reset();
        m_statement.reset();
        return;
    }
    Status st(*m_conn.client);
    // The result set is closed before the transaction it reads in is committed.
    endOrRelease(m_resultSet, st, [](IResultSet* r, auto* w) { r->close(w); });
    Status st2(*m_conn.client);
    endOrRelease(m_transaction, st2, [](ITransaction* t, auto* w) { t->commit(w); });
    // Without an attachment the statement is released below instead of being kept under its text.
    if (m_statement && m_conn.attachment)
        m_conn.giveBack(m_sql, std::move(m_statement));
    m_statement.reset();
}

} // namespace db::detail

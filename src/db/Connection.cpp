/*
 * Carries a database connection from its settings to an attachment and back. Connecting loads the
 * client library, probes the server's port if a timeout is set, builds the parameter block and
 * stores the attachment only once it exists. Statements then run through the shared
 * ConnectionImpl, which starts transactions, caches prepared statements, reads blobs and asks for
 * counters. Disconnecting goes the other way: queries are closed first, then cached statements are
 * released, and the attachment is detached last. Calls given a throwing status report errors as
 * exceptions, while those given the quiet one leave them to be checked with failed().
 */
#include "db/Connection.h"

#include "db/ConnectionImpl.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/ResultCursor.h"
#include "db/StatementRunner.h"
#include "platform/TcpReach.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace db {

using namespace Firebird;

namespace detail {

// The attachment is what tells whether we are connected: a disconnect clears it but leaves the
// client pointer set, so both are checked here.
Client& ConnectionImpl::requireClient() const {
    if (!client || !attachment)
        throw refusal(Refusal::NotConnected);
    return *client;
}

namespace {

// Both kinds of transaction read committed data, and with record versions a reader takes the last
// committed version of a row instead of stopping at another transaction's uncommitted change. Only
// writers get the wait options.
Released<ITransaction> start(IAttachment* att, Status& st, bool write, bool undoLog = true) {
    std::vector<unsigned char> tpb{isc_tpb_version3,
                                   static_cast<unsigned char>(write ? isc_tpb_write : isc_tpb_read),
                                   isc_tpb_read_committed, isc_tpb_rec_version};
    if (!undoLog)
        tpb.push_back(isc_tpb_no_auto_undo);
    if (write) {
        tpb.push_back(isc_tpb_wait);
        // A tag with an argument is followed by the argument's length and then its value: here one
        // byte, holding 10. The three pushes must stay together and in this order.
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(1);
        tpb.push_back(10); // seconds: another desk's lock does not hang us for ever
    }
    Released<ITransaction> tra(
        att->startTransaction(st.get(), static_cast<unsigned>(tpb.size()), tpb.data()));
    return tra;
}

} // namespace

Released<ITransaction> ConnectionImpl::startRead(Status& st) {
    requireClient();
    return start(attachment.get(), st, false);
}

Released<ITransaction> ConnectionImpl::startWrite(Status& st, bool undoLog) {
    requireClient();
    return start(attachment.get(), st, true, undoLog);
}

// Lends out a prepared statement, from the cache if the same text is there. It leaves the cache
// while in use, so two users of one text never share a handle; the second gets a newly prepared
// one. The attachment is not checked here, so a transaction must have been started first.
Released<IStatement> ConnectionImpl::prepare(Status& st, ITransaction* tra,
                                             const std::string& sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) {
        // The handle is moved out before the erase, which would otherwise release it along with
        // its entry.
        Released<IStatement> stmt = std::move(it->second);
        statements.erase(it);
        return stmt;
    }
    Released<IStatement> stmt(attachment->prepare(st.get(), tra, 0, sql.c_str(), 3,
                                                  IStatement::PREPARE_PREFETCH_METADATA));
    return stmt;
}

// Takes back a statement lent by prepare(), under the same text. The same text may be stored more
// than once, when several users had it at the same time. An empty handle is ignored.
void ConnectionImpl::giveBack(const std::string& sql, Released<IStatement> stmt) {
    if (!stmt)
        return;
    // Room is made before the insert, so the cache holds at most 32: with 32 kept, one is freed
    // and the new one brings it back to 32. The choice goes by text order, not by age or use.
    if (statements.size() >= 32) {
        // Keep the cache small: free the statement that sorts first by its text.
        auto victim = statements.begin();
        Status st(*client);
        endOrRelease(victim->second, st, [](IStatement* s, auto* w) { s->free(w); });
        statements.erase(victim);
    }
    statements.emplace(sql, std::move(stmt));
}

std::string ConnectionImpl::readBlob(ITransaction* tra, const ISC_QUAD& id) {
    Status st(*client);
    // openBlob takes a pointer to a mutable id, so it gets a copy of the caller's constant one.
    ISC_QUAD copy = id;
    Released<IBlob> blob(attachment->openBlob(st.get(), tra, &copy, 0, nullptr));
    std::string out;
    char buf[16384];
    for (;;) {
        unsigned got = 0;
        int rc = blob->getSegment(st.get(), sizeof buf, buf, &got);
        // RESULT_SEGMENT means the segment did not fit and the next call continues it. A segment
        // of 40000 bytes arrives as 16384, 16384 and 7232, the first two with RESULT_SEGMENT and
        // the last with RESULT_OK. The pieces are joined with nothing between them.
        if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT)
            break;
        out.append(buf, got);
    }
    endOrRelease(blob, st, [](IBlob* b, auto* w) { b->close(w); });
    return out;
}

std::int64_t ConnectionImpl::pageReads() {
    Status st(*client);
    const unsigned char items[] = {isc_info_reads, isc_info_end};
    unsigned char answer[32] = {};
    // The quiet status turns a failed request into -1 instead of an exception, as this is only a
    // measurement.
    attachment->getInfo(st.quiet(), sizeof items, items, sizeof answer, answer);
    if (st.failed() || answer[0] != isc_info_reads)
        return -1;
    // Item, two-byte length, then the count, all little-endian.
    const unsigned length = answer[1] | (unsigned{answer[2]} << 8);
    // The count must fit the 64-bit sum below. For example, the bytes after the item 4, 0, 16, 39,
    // 0, 0 give length 4 and 16 + 39 * 256 = 10000 pages.
    if (length == 0 || length > 8)
        return -1;
    std::uint64_t reads = 0;
    for (unsigned i = 0; i < length; ++i)
        reads |= std::uint64_t{answer[3 + i]} << (8 * i);
    return static_cast<std::int64_t>(reads);
}

void ConnectionImpl::releaseStatements() noexcept {
    statements.clear();
}

// An empty handle means there is nothing left to end. Otherwise the rollback's own failure is not
// raised, since a destructor may be running while another exception is on its way.
TransactionGuard::~TransactionGuard() {
    if (!m_tra)
        return;
    Status st(m_client);
    // When the attachment is gone there is nothing more to undo; only our reference goes.
    endOrRelease(m_tra, st, [](ITransaction* t, auto* w) { t->rollback(w); });
}

void TransactionGuard::commit(Status& st) {
    if (!endOrRelease(m_tra, st, [](ITransaction* t, auto* w) { t->commit(w); }))
        st.raiseIfFailed();
}

} // namespace detail

Connection::Connection() : m_impl(std::make_unique<detail::ConnectionImpl>()) {}

// Must not throw, so each step that can fail has its own handler. The queries' back pointers are
// cleared even if the detach or a listener failed, because m_impl is freed right after this body.
Connection::~Connection() {
    try {
        disconnect();
    } catch (...) {
        // Detaching at destruction: the server may already be gone; nothing to tell.
        m_impl->attachment.reset();
    }
    // Queries that outlive us refuse to run instead of reaching a freed connection.
    for (Query* q : m_impl->queries) {
        try {
            q->close();
        } catch (...) {
            // A listener's failure while closing; the query is closed all the same.
        }
        q->m_connection = nullptr;
    }
}

// Names are compared without regard to case, but spaces are not trimmed. "CodePage=WIN1250" gives
// WIN1250, while an empty "codepage=" leaves the earlier value standing. With no such line the
// result is NONE.
std::string Connection::characterSet() const {
    std::string charset = "NONE";
    for (const std::string& line : properties) {
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name = line.substr(0, eq);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == "codepage" && eq + 1 < line.size())
            charset = line.substr(eq + 1);
    }
    return charset;
}

// Host "srv", port 3051 and database "/data/a.fdb" give "srv/3051:/data/a.fdb"; port 0 leaves out
// "/3051". Without a host the port is ignored.
std::string Connection::connectionString() const {
    if (hostName.empty())
        return database;
    std::string host = hostName;
    if (port != 0)
        host += "/" + std::to_string(port);
    return host + ":" + database;
}

namespace {

// An empty user or password is left out rather than sent as an empty string. The character set is
// always sent, as NONE if no property names one.
void fillDpb(detail::Status& st, IXpbBuilder* dpb, const Connection& c) {
    if (!c.user.empty())
        dpb->insertString(st.get(), isc_dpb_user_name, c.user.c_str());
    if (!c.password.empty())
        dpb->insertString(st.get(), isc_dpb_password, c.password.c_str());
    dpb->insertString(st.get(), isc_dpb_lc_ctype, c.characterSet().c_str());
    // The database's path is UTF-8 as every path of the program is, whatever the locale.
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
    if (c.connectTimeout > 0)
        dpb->insertInt(st.get(), isc_dpb_connect_timeout, c.connectTimeout);
    if (c.pageBuffers > 0) {
        // The server takes the size from its configuration, which the attachment may set.
        const std::string config = "DefaultDbCachePages = " + std::to_string(c.pageBuffers);
        dpb->insertString(st.get(), isc_dpb_config, config.c_str());
    }
}

} // namespace

void Connection::createDatabase(std::string_view defaultCharacterSet, int pageSize) {
    if (connected())
        throw refusal(Refusal::AlreadyConnected);
    // The view need not end in a zero byte, which c_str() below has to provide. The lambda may
    // capture by reference because attach() calls it before returning.
    const std::string charset(defaultCharacterSet);
    attach(true, [&](detail::Status& st, IXpbBuilder* dpb) {
        dpb->insertString(st.get(), isc_dpb_set_db_charset, charset.c_str());
        dpb->insertInt(st.get(), isc_dpb_page_size, pageSize);
    });
}

void Connection::connect() {
    if (connected())
        return;
    attach(false, [](detail::Status&, IXpbBuilder*) {});
}

// The client library's own connect waits for the system's TCP timeout (minutes) when the
// server's host drops the attempt; within the connect timeout we learn that ourselves.
void Connection::requireReachableServer() const {
    // An embedded database has no port to probe, and without a timeout the waiting is left to the
    // client library.
    if (hostName.empty() || connectTimeout <= 0)
        return;
    // Port 0 means Firebird's standard port, 3050, for the probe; the connection string then names
    // no port at all.
    const int serverPort = port != 0 ? port : 3050;
    switch (platform::reachTcp(hostName, serverPort, std::chrono::seconds(connectTimeout))) {
    case platform::TcpReach::Reached:
        return;
    case platform::TcpReach::Interrupted:
        throw refusal(Refusal::ConnectingStopped);
    case platform::TcpReach::Unreachable:
        break;
    }
    throw refusal(Refusal::ServerSilent,
                  {hostName, std::to_string(serverPort), std::to_string(connectTimeout)});
}

void Connection::attach(bool create,
                        const std::function<void(detail::Status&, IXpbBuilder*)>& moreParameters) {
    // Unset settings must not fall back to whatever the client library would pick.
    if (database.empty())
        throw refusal(Refusal::NoDatabase);
    Client& client = Client::forLibrary(libraryLocation);
    requireReachableServer();
    detail::Status st(client);
    detail::Disposed<IXpbBuilder> dpb(
        client.util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    fillDpb(st, dpb.get(), *this);
    moreParameters(st, dpb.get());
    std::string target = connectionString();
    IProvider* provider = client.provider();
    detail::Released<IAttachment> att(
        create ? provider->createDatabase(st.get(), target.c_str(), dpb->getBufferLength(st.get()),
                                          dpb->getBuffer(st.get()))
               : provider->attachDatabase(st.get(), target.c_str(), dpb->getBufferLength(st.get()),
                                          dpb->getBuffer(st.get())));
    // Set only after the attach or create has succeeded, so an exception in any step above leaves
    // the connection unconnected.
    m_impl->client = &client;
    m_impl->attachment = std::move(att);
}

void Connection::dropDatabase() {
    connect();
    // Walks a copy, so a close that changes the list of queries cannot upset the loop.
    for (Query* q : std::vector<Query*>(m_impl->queries))
        q->close();
    m_impl->releaseStatements();
    detail::Status st(*m_impl->client);
    m_impl->attachment->dropDatabase(st.get()); // still attached when the drop fails
    (void)m_impl->attachment.release();         // the library has freed it
}

bool Connection::connected() const {
    return m_impl->attachment != nullptr;
}

void Connection::setConnected(bool value) {
    if (value)
        connect();
    else
        disconnect();
}

// Does nothing when already detached, so it can be called repeatedly, and the destructor can call
// it unconditionally. A failed detach is raised to the caller.
void Connection::disconnect() {
    if (!m_impl->attachment)
        return;
    for (Query* q : std::vector<Query*>(m_impl->queries))
        q->close();
    m_impl->releaseStatements();
    detail::Status st(*m_impl->client);
    if (!detail::endOrRelease(m_impl->attachment, st,
                              [](IAttachment* a, auto* w) { a->detach(w); }))
        st.raiseIfFailed();
}

std::int64_t Connection::pageReads() const {
    return connected() ? m_impl->pageReads() : -1;
}

void Connection::executeDirect(std::string_view sql) {
    if (!connected())
        connect();
    detail::runStatement(*m_impl, std::string(sql), {}, nullptr, detail::KeepPrepared::No);
}

void Connection::readRows(std::string_view sql, const std::vector<Value>& params,
                          const RowSink& row) {
    if (!connected())
        connect();
    detail::Status st(m_impl->requireClient());
    detail::ResultCursor cursor(*m_impl, std::string(sql) + "\r\n");
    cursor.start(st, params);
    // One vector serves the whole loop, and the sink gets a reference to it: a sink that wants to
    // keep a row must copy it.
    std::vector<Value> values;
    while (cursor.fetch(st, values))
        row(values);
}

void Connection::executeBatch(std::string_view sql,
                              const std::function<void(const RowSink&)>& produce,
                              const std::function<void(std::size_t done)>& progress,
                              const RowSink& returned) {
    if (!connected())
        connect();
    detail::runBatch(*m_impl, std::string(sql), produce, progress, returned);
}

void Connection::cancelOperation() noexcept {
    IAttachment* att = m_impl->attachment.get();
    if (!att || !m_impl->client)
        return;
    try {
        // This call has a Status of its own, so it does not write into the one the running
        // statement uses on the connection's thread.
        detail::Status st(*m_impl->client);
        // An idle attachment answers with an error; there is then nothing to cancel.
        att->cancelOperation(st.quiet(), fb_cancel_raise);
    } catch (...) {
        // Called from a watcher thread that has no one to tell.
    }
}

} // namespace db

#include "db/Connection.h"

#include "db/ConnectionImpl.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace db {

using namespace Firebird;

namespace detail {

Client& ConnectionImpl::requireClient() const {
    if (!client || !attachment)
        throw DatabaseError(ErrorKind::ConnectionLost,
                            "Veza sa bazom podataka nije uspostavljena.");
    return *client;
}

namespace {

ITransaction* start(Client& client, IAttachment* att, Status& st, bool write) {
    std::vector<unsigned char> tpb{isc_tpb_version3,
                                   static_cast<unsigned char>(write ? isc_tpb_write : isc_tpb_read),
                                   isc_tpb_read_committed, isc_tpb_rec_version};
    if (write) {
        tpb.push_back(isc_tpb_wait);
        tpb.push_back(isc_tpb_lock_timeout);
        tpb.push_back(1);
        tpb.push_back(10); // seconds: another desk's lock does not hang us for ever
    }
    (void)client;
    ITransaction* tra = att->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    st.check();
    return tra;
}

} // namespace

ITransaction* ConnectionImpl::startRead(Status& st) {
    return start(requireClient(), attachment, st, false);
}

ITransaction* ConnectionImpl::startWrite(Status& st) {
    return start(requireClient(), attachment, st, true);
}

IStatement* ConnectionImpl::prepare(Status& st, ITransaction* tra, const std::string& sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) {
        IStatement* stmt = it->second;
        statements.erase(it);
        return stmt;
    }
    IStatement* stmt =
        attachment->prepare(&st, tra, 0, sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    return stmt;
}

void ConnectionImpl::giveBack(const std::string& sql, IStatement* stmt) {
    if (!stmt)
        return;
    if (statements.size() >= 32) {
        // Keep the cache small: forget the oldest-looking entry.
        auto victim = statements.begin();
        Status st(*client);
        victim->second->free(&st);
        if (st.failed())
            victim->second->release();
        statements.erase(victim);
    }
    statements.emplace(sql, stmt);
}

std::string ConnectionImpl::readBlob(ITransaction* tra, const ISC_QUAD& id) {
    Status st(*client);
    ISC_QUAD copy = id;
    IBlob* blob = attachment->openBlob(&st, tra, &copy, 0, nullptr);
    st.check();
    std::string out;
    char buf[16384];
    for (;;) {
        unsigned got = 0;
        int rc = blob->getSegment(&st, sizeof buf, buf, &got);
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
            out.append(buf, got);
            continue;
        }
        break;
    }
    if (st.failed()) {
        std::string msg = st.message();
        blob->release();
        throw DatabaseError(ErrorKind::ServerError, msg);
    }
    blob->close(&st);
    if (st.failed())
        blob->release();
    return out;
}

std::int64_t ConnectionImpl::pageReads() {
    Status st(*client);
    const unsigned char items[] = {isc_info_reads, isc_info_end};
    unsigned char answer[32] = {};
    attachment->getInfo(&st, sizeof items, items, sizeof answer, answer);
    if (st.failed() || answer[0] != isc_info_reads)
        return -1;
    // Item, two-byte length, then the count, all little-endian.
    const unsigned length = answer[1] | (unsigned{answer[2]} << 8);
    if (length == 0 || length > 8)
        return -1;
    std::uint64_t reads = 0;
    for (unsigned i = 0; i < length; ++i)
        reads |= std::uint64_t{answer[3 + i]} << (8 * i);
    return static_cast<std::int64_t>(reads);
}

void ConnectionImpl::releaseStatements() noexcept {
    for (auto& [sql, stmt] : statements)
        stmt->release();
    statements.clear();
}

TransactionGuard::~TransactionGuard() {
    if (!m_tra)
        return;
    Status st(m_client);
    m_tra->rollback(&st);
    if (st.failed())
        m_tra->release(); // the attachment is gone; nothing more to undo
}

void TransactionGuard::commit(Status& st) {
    m_tra->commit(&st);
    st.check();
    m_tra = nullptr;
}

} // namespace detail

Connection::Connection() : m_impl(std::make_unique<detail::ConnectionImpl>()) {}

Connection::~Connection() {
    try {
        disconnect();
    } catch (...) {
        // Detaching at destruction: the server may already be gone; nothing to tell.
        if (m_impl->attachment)
            m_impl->attachment->release();
        m_impl->attachment = nullptr;
    }
}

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

std::string Connection::connectionString() const {
    if (hostName.empty())
        return database;
    std::string host = hostName;
    if (port != 0)
        host += "/" + std::to_string(port);
    return host + ":" + database;
}

namespace {

void fillDpb(detail::Status& st, IXpbBuilder* dpb, const Connection& c) {
    if (!c.user.empty())
        dpb->insertString(&st, isc_dpb_user_name, c.user.c_str());
    if (!c.password.empty())
        dpb->insertString(&st, isc_dpb_password, c.password.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, c.characterSet().c_str());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (c.connectTimeout > 0)
        dpb->insertInt(&st, isc_dpb_connect_timeout, c.connectTimeout);
    st.check();
}

struct XpbOwner {
    IXpbBuilder* b;
    ~XpbOwner() { b->dispose(); }
};

} // namespace

void Connection::createDatabase(std::string_view defaultCharacterSet, int pageSize) {
    if (connected())
        throw DatabaseError(ErrorKind::InvalidInput, "Veza sa bazom je već uspostavljena.");
    const std::string charset(defaultCharacterSet);
    attach(true, [&](detail::Status& st, IXpbBuilder* dpb) {
        dpb->insertString(&st, isc_dpb_set_db_charset, charset.c_str());
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    });
}

void Connection::connect() {
    if (connected())
        return;
    attach(false, [](detail::Status&, IXpbBuilder*) {});
}

void Connection::attach(bool create,
                        const std::function<void(detail::Status&, IXpbBuilder*)>& moreParameters) {
    // Unset settings must not fall back to whatever the client library would pick.
    if (database.empty())
        throw DatabaseError(ErrorKind::InvalidInput,
                            "Veza nije podešena: nije zadata baza podataka.");
    Client& client = Client::forLibrary(libraryLocation);
    detail::Status st(client);
    IXpbBuilder* dpb = client.util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    XpbOwner guard{dpb};
    fillDpb(st, dpb, *this);
    moreParameters(st, dpb);
    st.check();
    std::string target = connectionString();
    IProvider* provider = client.provider();
    IAttachment* att =
        create ? provider->createDatabase(&st, target.c_str(), dpb->getBufferLength(&st),
                                          dpb->getBuffer(&st))
               : provider->attachDatabase(&st, target.c_str(), dpb->getBufferLength(&st),
                                          dpb->getBuffer(&st));
    st.check();
    m_impl->client = &client;
    m_impl->attachment = att;
}

void Connection::dropDatabase() {
    connect();
    for (Query* q : std::vector<Query*>(m_impl->queries))
        q->close();
    m_impl->releaseStatements();
    detail::Status st(*m_impl->client);
    m_impl->attachment->dropDatabase(&st);
    st.check(); // still attached when the drop fails
    m_impl->attachment = nullptr;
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

void Connection::disconnect() {
    if (!m_impl->attachment)
        return;
    for (Query* q : std::vector<Query*>(m_impl->queries))
        q->close();
    m_impl->releaseStatements();
    detail::Status st(*m_impl->client);
    IAttachment* att = m_impl->attachment;
    m_impl->attachment = nullptr;
    att->detach(&st);
    if (st.failed()) {
        att->release();
        st.check();
    }
}

void Connection::executeDirect(std::string_view sql) {
    if (!connected())
        connect();
    Client& client = m_impl->requireClient();
    detail::Status st(client);
    detail::TransactionGuard tra(client, m_impl->startWrite(st));
    std::string text(sql);
    m_impl->attachment->execute(&st, tra.get(), 0, text.c_str(), 3, nullptr, nullptr, nullptr,
                                nullptr);
    st.check();
    tra.commit(st);
}

void Connection::cancelOperation() noexcept {
    IAttachment* att = m_impl->attachment;
    if (!att || !m_impl->client)
        return;
    try {
        detail::Status st(*m_impl->client);
        // An idle attachment answers with an error; there is then nothing to cancel.
        att->cancelOperation(&st, fb_cancel_raise);
    } catch (...) {
        // Called from a watcher thread that has no one to tell.
    }
}

} // namespace db

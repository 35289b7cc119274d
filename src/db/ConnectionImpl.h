#pragma once
// Private side of db::Connection, shared with db::Query.

#include "db/Client.h"
#include "db/Status.h"

#include <cstdint>
#include <firebird/Interface.h>
#include <map>
#include <string>
#include <vector>

namespace db {
class Query;
}

namespace db::detail {

struct ConnectionImpl {
    Client* client = nullptr;
    Firebird::IAttachment* attachment = nullptr;
    // Prepared statements kept for reuse; a query borrows one and gives it back.
    std::multimap<std::string, Firebird::IStatement*> statements;
    std::vector<Query*> queries;

    Client& requireClient() const;
    Firebird::ITransaction* startRead(Status& st);
    Firebird::ITransaction* startWrite(Status& st);
    Firebird::IStatement* prepare(Status& st, Firebird::ITransaction* tra, const std::string& sql);
    void giveBack(const std::string& sql, Firebird::IStatement* stmt);
    std::string readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id);
    // Pages this attachment has read from the database file (not from its cache) so far;
    // -1 when the server does not say.
    std::int64_t pageReads();
    void releaseStatements() noexcept;
};

// Rolls back (or just releases) a transaction unless it was committed: for error paths.
class TransactionGuard {
public:
    TransactionGuard(Client& client, Firebird::ITransaction* tra) : m_client(client), m_tra(tra) {}
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit(Status& st);
    Firebird::ITransaction* get() const { return m_tra; }
    Firebird::ITransaction* release() {
        auto* t = m_tra;
        m_tra = nullptr;
        return t;
    }

private:
    Client& m_client;
    Firebird::ITransaction* m_tra;
};

} // namespace db::detail

#pragma once
// Private side of db::Connection, shared with db::Query.

#include "db/Client.h"
#include "db/Owned.h"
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
    Released<Firebird::IAttachment> attachment;
    // Prepared statements kept for reuse; a query borrows one and gives it back.
    std::multimap<std::string, Released<Firebird::IStatement>> statements;
    // The open queries, closed by a disconnect, and detached when the connection goes.
    std::vector<Query*> queries;

    Client& requireClient() const;
    Released<Firebird::ITransaction> startRead(Status& st);
    // Without an undo log a rollback only marks the transaction dead: it ends at once
    // however much was written, and the dead rows go with the next garbage collection.
    Released<Firebird::ITransaction> startWrite(Status& st, bool undoLog = true);
    Released<Firebird::IStatement> prepare(Status& st, Firebird::ITransaction* tra,
                                           const std::string& sql);
    void giveBack(const std::string& sql, Released<Firebird::IStatement> stmt);
    std::string readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id);
    // Pages this attachment has read from the database file (not from its cache) so far;
    // -1 when the server does not say.
    std::int64_t pageReads();
    void releaseStatements() noexcept;
};

// Rolls back a transaction unless it was committed: for error paths.
class TransactionGuard {
public:
    TransactionGuard(Client& client, Released<Firebird::ITransaction> tra)
        : m_client(client), m_tra(std::move(tra)) {}
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit(Status& st);
    Firebird::ITransaction* get() const { return m_tra.get(); }

private:
    Client& m_client;
    Released<Firebird::ITransaction> m_tra;
};

} // namespace db::detail

#pragma once

#include "db/Value.h"

namespace Firebird {
class IXpbBuilder;
}

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Query;
namespace detail {
struct ConnectionImpl;
class Status;
} // namespace detail

// One database connection: the settings the caller assigns, and at most one attachment.
// Every statement commits as soon as it has run (autocommit).
//
// Threads: a connection and its queries belong to the thread that made them; only
// cancelOperation() may be called from another thread. Separate connections may be used
// from separate threads.
//
// Lifetime: the destructor detaches, closes the queries bound to it, and never throws.
// A query may outlive its connection: it stays closed, and opening or running it then
// fails with a DatabaseError.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Settings. Property lines are "name=value"; "codepage=NAME" (the last one wins) sets
    // the connection character set.
    std::vector<std::string> properties;
    std::string database;        // a path, or an alias on the server
    std::string libraryLocation; // complete path of the client library
    std::string user;
    std::string password; // never shown in any message
    std::string protocol;
    std::string hostName; // empty: open the database locally (embedded)
    int port = 0;
    // Seconds a server has to accept the TCP connection and to answer the attachment;
    // 0 leaves the client library's own limits (minutes).
    int connectTimeout = 0;
    // Pages of the database's cache this attachment asks for, when it is the first of its
    // process to a local database (0: the server's default). Fewer pages are fewer to write
    // when a large transaction ends, a rollback included.
    int pageBuffers = 0;

    // Attaches; on failure throws DatabaseError and stays unconnected.
    void connect();
    // Creates the database named by the settings and stays attached to it. The default
    // character set applies to every text column that names none of its own.
    void createDatabase(std::string_view defaultCharacterSet = "UTF8", int pageSize = 8192);
    // Deletes the database named by the settings (attaching first if needed); other
    // attachments to it make this fail. Afterwards the connection is unconnected.
    void dropDatabase();
    bool connected() const;
    // false disconnects if attached, true connects; otherwise nothing.
    void setConnected(bool value);
    void disconnect();

    // Runs one statement without a result set in its own transaction and commits it.
    void executeDirect(std::string_view sql);
    // Runs one statement without a result set once for each row of positional '?'
    // parameters, all in one transaction: every row is stored, or on any error none.
    // `produce` hands each row to the sink it is given, which runs the statement with it,
    // so no more than one row need ever be held. `progress`, if given, hears how many rows
    // are done now and then; what it or `produce` throws (an interruption) rolls back as
    // well. The transaction keeps no undo log: a rollback only marks it dead, however
    // many rows it had stored.
    // A statement with RETURNING hands what each row returns to `returned`.
    using RowSink = std::function<void(const std::vector<Value>& row)>;
    void executeBatch(std::string_view sql, const std::function<void(const RowSink&)>& produce,
                      const std::function<void(std::size_t done)>& progress = {},
                      const RowSink& returned = {});

    // Runs one query and hands each row to `row` as it arrives, keeping none: for reading
    // more rows than a list should hold. The rows are read in one read transaction.
    void readRows(std::string_view sql, const std::vector<Value>& params, const RowSink& row);

    // Cancels the statement running on this connection now, which then fails with the
    // server's "operation was cancelled" and rolls its transaction back. The one member
    // that may be called from another thread, while the connection stays attached; does
    // nothing when no statement runs.
    void cancelOperation() noexcept;

    // Pages the attachment has read from the database file so far, or -1 when it is not
    // attached or the server does not say.
    std::int64_t pageReads() const;

    // The connection character set after the property lines.
    std::string characterSet() const;
    // "host/port:database" or the plain database path, as handed to the client library.
    std::string connectionString() const;

private:
    friend class Query;
    detail::ConnectionImpl& impl() const { return *m_impl; }
    // Attaches to (or creates) the database the settings name; `moreParameters` adds to
    // the attachment's parameter block.
    void attach(bool create,
                const std::function<void(detail::Status&, Firebird::IXpbBuilder*)>& moreParameters);
    // Throws ConnectionLost when the server's port does not accept within connectTimeout
    // (or a termination request comes first).
    void requireReachableServer() const;
    std::unique_ptr<detail::ConnectionImpl> m_impl;
};

} // namespace db

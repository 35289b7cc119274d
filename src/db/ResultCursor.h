#pragma once
// The open cursor of a query: its read transaction, statement and result set, and the
// rows it hands out one at a time.

#include "db/ConnectionImpl.h"
#include "db/FieldInfo.h"
#include "db/Message.h"
#include "db/Owned.h"
#include "db/RowStore.h"
#include "db/Value.h"

#include <firebird/Interface.h>
#include <string>
#include <vector>

namespace db::detail {

class ResultCursor {
public:
    ResultCursor(ConnectionImpl& conn, std::string sql) : m_conn(conn), m_sql(std::move(sql)) {}
    ~ResultCursor() { finish(); }
    ResultCursor(const ResultCursor&) = delete;
    ResultCursor& operator=(const ResultCursor&) = delete;

    // Runs the text with `params` in a read transaction of its own, up to its first row.
    // A cursor that fails here ends what it started when it is destroyed.
    void start(Status& st, const std::vector<Value>& params);

    // The result's columns, as the server describes them.
    std::vector<FieldInfo> fields(Status& st) const;
    std::size_t columnCount() const { return m_layout.slots().size(); }
    // The server's plan for the statement; empty when it does not say or every row is read.
    std::string plan() const;

    bool done() const { return m_resultSet == nullptr; }
    Client& client() const { return *m_conn.client; }
    // Reads the next row into `row`; at the end finishes and returns false.
    bool fetch(Status& st, std::vector<Value>& row);

    // Reads as many rows as `rows` keeps; true when they are exactly those, in the same
    // order and with as many columns.
    bool startsWith(Status& st, const RowStore& rows);

    // Ends the server side once every row is read, or at close; never throws. Whatever
    // cannot be ended (the connection is gone) is only released.
    void finish() noexcept;

private:
    ConnectionImpl& m_conn;
    std::string m_sql;
    Released<Firebird::IStatement> m_statement;
    Released<Firebird::ITransaction> m_transaction;
    Released<Firebird::IResultSet> m_resultSet;
    MessageLayout m_layout;
    std::vector<unsigned char> m_buffer;
};

} // namespace db::detail

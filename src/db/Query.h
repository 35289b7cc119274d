#pragma once

#include "db/EditBuffer.h"
#include "db/FieldInfo.h"
#include "db/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Connection;
class RowStore;
namespace detail {
class ResultCursor;
class RowWriter;
class Status;
struct KeyedRows;
} // namespace detail

enum class QueryState { Inactive, Browse, Edit, Insert };

// What a query tells the controls bound to it. Calls arrive synchronously on the
// thread that works the query; a listener removed during a notification is not called
// for the rest of it. A row comes or goes in one order: "about to" while the query still
// holds the rows as before, then "inserted"/"removed" once its rows, state and current
// row are all final, then stateChanged and currentChanged.
class QueryListener {
public:
    virtual ~QueryListener() = default;
    // The query opened or closed: everything shown must be re-read.
    virtual void queryReset() {}
    // Rows [first, first+count) were fetched and appended to the known rows.
    virtual void rowsFetched(std::size_t /*first*/, std::size_t /*count*/) {}
    virtual void rowAboutToBeInserted(std::size_t /*row*/) {}
    virtual void rowInserted(std::size_t /*row*/) {}
    virtual void rowAboutToBeRemoved(std::size_t /*row*/) {}
    virtual void rowRemoved(std::size_t /*row*/) {}
    // Values of one row changed (a write, a post, a cancel).
    virtual void rowChanged(std::size_t /*row*/) {}
    virtual void currentChanged() {}
    virtual void stateChanged() {}
    // About to post: bound controls hand their pending text to the row now.
    virtual void updateRecord() {}
};

// A query over one connection: SQL text as lines, positional '?' parameters,
// a cursor that fetches rows only as they are needed, a current row, and edit/insert
// states whose post writes through to the table at once.
//
// Rows are kept in memory once fetched (compactly); opening a list of a million rows
// fetches only what is asked for. Editing needs a result from one table with a primary
// key. Errors throw DatabaseError; misuse (a post in browse state, a move on a closed
// query) throws it too, with a readable message, because users can trigger it.
class Query {
public:
    explicit Query(Connection& connection);
    ~Query(); // closes; never throws; may outlive its connection
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // The connection, or a DatabaseError once it is gone.
    Connection& connection() const;

    // SQL text. Every line is ended by CR LF in the text sent to the server. Changing the text
    // closes an open query.
    void clearSql();
    void addSql(std::string_view line);
    void setSql(std::string_view text);
    std::string sql() const;
    const std::vector<std::string>& sqlLines() const { return m_sqlLines; }

    // Positional parameters, bound at the next open/execute.
    void setParams(std::vector<Value> params);

    void open(); // connects the connection first when needed
    // Opens the rows of `keys`, in that order: the list `statement` gives, its rows chosen
    // elsewhere (an index of the list in memory); sql() is `statement`. Every row counts as
    // fetched at once, so a view knows the list's length and its last row is at hand, but a
    // row's values are read only when they are asked for, a page of rows at a time, by
    // `rowsSql` followed by " (?, ..., ?)" (a statement of the form "select ... where KEY
    // in"); pages read long ago are let go again. A key whose row is gone by then reads as
    // a row of nulls but its key. open() after close() reads the same keys again; setting
    // SQL text ends the keys. `streamSql`, if given, reads every key's row in the keys'
    // order without a sort: a walk from the first row on reads its pages from it, one
    // statement for the whole walk; if it gives up (fails, or its rows are not the keys'),
    // the keys serve.
    void openKeyed(std::string_view statement, std::string_view rowsSql, std::string_view keyColumn,
                   std::vector<std::int64_t> keys, std::string_view streamSql = {});
    bool keyed() const { return m_keyed != nullptr; }
    void close(); // discards unposted changes; closing a closed query does nothing
    bool isOpen() const;
    // Runs the text as a statement without rows, committed at once.
    void execute();

    // Navigation. A move first posts a modified row (edit or insert), or drops an
    // unmodified new one.
    void first();
    void next();
    void prior();
    void last(); // fetches everything
    // Settles the edit first, as every move does; `row` counts the rows as they were before,
    // so a blank new row dropped above it does not shift the target. False when there is
    // no such row.
    bool moveTo(std::size_t row);
    bool eof() const; // past the last row (or empty)
    bool bof() const;
    bool isEmpty();
    std::optional<std::size_t> currentRow() const;
    std::size_t recordCount(); // fetches everything
    std::size_t fetchedCount() const;
    bool allFetched() const;
    // Fetches up to n more rows; returns how many arrived.
    std::size_t fetchMore(std::size_t n);

    // The server's plan for the open cursor's statement; empty when the query is closed or
    // the server does not say.
    std::string plan() const;
    // Goes on reading from `text` (with the same parameters) instead of the open cursor,
    // provided its first rows are exactly the rows kept, in the same order. Otherwise, or
    // when the statement fails, the open cursor stays and the answer is false.
    bool continueWith(std::string_view text);
    // Called before each fetch from the server after the first row, while the query is open:
    // the owner of a list may change its cursor there (continueWith). Kept across opens.
    void setBeforeFetch(std::function<void()> hook);

    // Held while rows are read by position from start to end (a print): the kept rows may
    // not change meanwhile, so starting an edit or a new row, removing one and closing are
    // refused; moves and fetches go on, and an edit begun before settles as a move settles it.
    class WalkLock {
    public:
        explicit WalkLock(Query& query) : m_query(query) { ++m_query.m_walkLocks; }
        ~WalkLock() { --m_query.m_walkLocks; }
        WalkLock(const WalkLock&) = delete;
        WalkLock& operator=(const WalkLock&) = delete;

    private:
        Query& m_query;
    };
    bool walkLocked() const { return m_walkLocks > 0; }

    // Fields, looked up by name ignoring letter case.
    std::size_t fieldCount() const;
    const FieldInfo& field(std::size_t index) const;
    std::optional<std::size_t> findField(std::string_view name) const;
    std::size_t fieldIndex(std::string_view name) const; // throws InvalidInput naming it

    // Values of the current row; the empty text (null) when there is no current row.
    Value value(std::size_t column) const;
    std::string fieldText(std::string_view name) const;
    std::string text(std::size_t column) const;
    // Any fetched row.
    Value valueAt(std::size_t row, std::size_t column) const;
    std::string textAt(std::size_t row, std::size_t column) const;

    // Writes into the current row (edit or insert state; browse state enters edit state
    // first). Text is converted to the column's type under the process-wide formats and
    // refused with a DatabaseError when it does not convert; the empty text is the empty
    // value for text columns and null for others.
    void setFieldText(std::string_view name, std::string_view text);
    void setText(std::size_t column, std::string_view text);
    void setValue(std::size_t column, Value v);

    // Editing.
    QueryState state() const;
    bool modified() const { return m_edit.modified(); }
    void edit();
    void append(); // new row after the last fetched row
    void insert(); // new row before the current one
    // Insert or update at once; leaves browse state. A text longer than its column is
    // refused naming the column (DatabaseError::column).
    void post();
    void cancel(); // drops changes or the new row
    void remove(); // deletes the current row (in insert state: drops the new row)

    // Settles a pending edit as a move does, without moving: a modified row is posted, an
    // unmodified edit left, a blank new row dropped. Whoever reads rows by position calls it
    // first, so that what is read is what the user sees.
    void settle() { settleEdit(); }

    // First row whose column text equals `text` exactly; fetches as far as it must.
    bool locate(std::string_view column, std::string_view text);

    void addListener(QueryListener* l);
    void removeListener(QueryListener* l);

private:
    friend class Connection;
    // Refuses `what` (the operation, in words a user reads) while the list is closed.
    void checkActive(const char* what) const;
    // Refuses a change of the kept rows while a walk holds them.
    void checkNotWalked() const;
    bool editing() const { return m_edit.active(); }
    void settleEdit();
    void leaveEdit();
    // After the server refused the row: names the first text column whose value is longer
    // than the column, which the server's own message does not.
    void refuseTooLongText() const;
    void notify(const std::function<void(QueryListener&)>& f);
    void setCurrent(std::optional<std::size_t> row);
    // Where edits are written; found on first use after each open.
    const detail::RowWriter& writer();
    void startNewRow(std::size_t at);
    enum class NextCurrent { Above, Below };
    void removeRow(std::size_t row, NextCurrent next);
    // The end of every open: the first row current, the listeners told.
    void opened();
    void openKeyedRows();
    // A list read by key reads a row's page when the row is asked for.
    void ensureLoaded(std::size_t row) const;
    void loadPage(std::size_t page) const;
    // Reads the stream on up to row `end`, putting its rows where their keys stand.
    void stream(detail::Status& st, std::size_t end) const;
    // Puts the rows `cursor` reads where their keys stand in `page`.
    void placePage(detail::Status& st, detail::ResultCursor& cursor, std::size_t page) const;

    Connection* m_connection; // null once the connection is destroyed
    std::vector<std::string> m_sqlLines;
    std::vector<Value> m_params;
    std::vector<FieldInfo> m_fields;
    std::unique_ptr<detail::ResultCursor> m_cursor;
    std::unique_ptr<RowStore> m_rows;
    std::unique_ptr<detail::KeyedRows> m_keyed;
    std::optional<std::size_t> m_current;
    bool m_open = false;
    bool m_eof = true;
    bool m_bof = true;
    detail::EditBuffer m_edit;
    std::unique_ptr<detail::RowWriter> m_writer;
    std::function<void()> m_beforeFetch;
    int m_walkLocks = 0;
    std::vector<QueryListener*> m_listeners;
};

} // namespace db

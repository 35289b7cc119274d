#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace db {

// What went wrong, so that callers can react and word it for the user without reading
// the text. Mapped from the client library's codes in one place (Status::check).
enum class ErrorKind {
    ConnectionLost,       // the server cannot be reached, or the attachment is gone
    AlreadyOpened,        // embedded: another process has the database file open
    UpdateConflict,       // another attachment changed or locked the row
    NotEditable,          // the list's rows cannot be written back, or no edit is pending
    InvalidInput,         // a value that does not fit its column, or a bad statement use
    ClientLibraryMissing, // the client library cannot be loaded
    ServerError,          // anything else the server reports
};

// What a user reads when a row was changed, deleted or locked elsewhere, whether the server
// or the layer found it.
inline constexpr char kUpdateConflictText[] =
    "Zapis je u međuvremenu izmenjen ili obrisan na drugom mestu, ili je zaključan; izmene "
    "nisu sačuvane. Osvežite listu pa pokušajte ponovo.";

// The layer's own refusals. Each has its kind and one sentence, worded by refusal() with
// the details it names (a path, a column, a value), so no sentence is written twice.
enum class Refusal {
    LibraryNotLoaded,  // path, why
    NotConnected,      //
    ConnectionGone,    //
    AlreadyConnected,  //
    NoDatabase,        //
    ConnectingStopped, //
    ServerSilent,      // host, port, seconds
    ParameterCount,    // expected, given
    ColumnType,        // the type's number
    SeveralTables,     //
    KeyNotInList,      // column
    NoPrimaryKey,      // table
    UpdateConflict,    //
    ListClosed,        // the operation
    ListWalked,        //
    NothingToPost,     //
    NothingToDelete,   //
    UnknownColumn,     // name
    BadText,           // the text, what it is not
    TooLong,           // the text's characters, the column's
};

// The one exception type of the data layer. Carries its kind, the message (as the client
// library formats it for the server's errors, never a password; in the program's
// language for the layer's own), the primary ISC error code and the SQLSTATE.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(ErrorKind kind, const std::string& message, long iscCode = 0,
                  std::string sqlState = {})
        : std::runtime_error(message), m_kind(kind), m_iscCode(iscCode),
          m_sqlState(std::move(sqlState)) {}

    ErrorKind kind() const noexcept { return m_kind; }
    // 0 for the layer's own errors; then the message is already the user's text.
    long iscCode() const noexcept { return m_iscCode; }
    const std::string& sqlState() const noexcept { return m_sqlState; }
    // The column whose value was refused, as the table names it; empty when the error is
    // not about one value.
    const std::string& column() const noexcept { return m_column; }
    void setColumn(std::string name) { m_column = std::move(name); }

private:
    ErrorKind m_kind;
    long m_iscCode;
    std::string m_sqlState;
    std::string m_column;
};

// The error for one of the layer's own refusals.
DatabaseError refusal(Refusal what, const std::vector<std::string>& details = {});

} // namespace db

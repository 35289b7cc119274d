#pragma once

#include <stdexcept>
#include <string>

namespace db {

// The one exception type of the data layer. Carries the message as the client library
// formats it (never a password), the primary ISC error code and the SQLSTATE, so callers
// can tell a key violation or a lost connection apart without reading text.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, long iscCode = 0, std::string sqlState = {})
        : std::runtime_error(message), m_iscCode(iscCode), m_sqlState(std::move(sqlState)) {}

    long iscCode() const noexcept { return m_iscCode; }
    const std::string& sqlState() const noexcept { return m_sqlState; }

private:
    long m_iscCode;
    std::string m_sqlState;
};

} // namespace db

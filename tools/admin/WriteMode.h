#pragma once
// Forced writes make the engine sync every page it writes. Right for the office's orders,
// ruinous for a bulk load of sample orders: while one runs they are switched off.

#include <string>

namespace db {
class Connection;
}

namespace admin {

// Switches forced writes off for an embedded database at construction and back on at
// destruction. Does nothing for a database on a server (that is the server's business).
// Keep the connection attached for the object's whole life: the embedded engine is then
// never unloaded between the two switches.
class AsyncWritesWhileLoading {
public:
    // `connection`: attached; its database and library name what to switch.
    explicit AsyncWritesWhileLoading(const db::Connection& connection);
    ~AsyncWritesWhileLoading(); // restores; a failure is reported on stderr, never thrown
    AsyncWritesWhileLoading(const AsyncWritesWhileLoading&) = delete;
    AsyncWritesWhileLoading& operator=(const AsyncWritesWhileLoading&) = delete;

private:
    std::string m_library, m_database, m_user;
    bool m_active = false;
};

} // namespace admin

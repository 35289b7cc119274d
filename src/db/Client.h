#pragma once
// The Firebird client library, opened with dlopen from a given location.
//
// One Client per library path for the whole process: it is never unloaded, because the
// library starts threads of its own and the embedded engine must outlive every handle.
// Every other database object refers to its Client, which therefore outlives them all.

#include <firebird/Interface.h>
#include <string>

namespace db {

class Client {
public:
    // Loads (once) the library at `path`; throws DatabaseError when it cannot be loaded.
    static Client& forLibrary(const std::string& path);

    Firebird::IMaster* master() const { return m_master; }
    Firebird::IProvider* provider() const { return m_provider; }
    Firebird::IUtil* util() const { return m_util; }

    // Stops the engine threads of every loaded library; for the end of the process.
    static void shutdownAll() noexcept;

private:
    explicit Client(const std::string& path);
    Firebird::IMaster* m_master = nullptr;
    Firebird::IProvider* m_provider = nullptr;
    Firebird::IUtil* m_util = nullptr;
};

} // namespace db

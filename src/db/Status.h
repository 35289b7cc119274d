#pragma once
// Our own status object for every Firebird call: check() turns an error vector into a
// DatabaseError with the client library's own wording.

#include "db/Client.h"
#include "db/DatabaseError.h"
#include "db/Owned.h"

namespace db::detail {

class Status {
public:
    explicit Status(Client& client)
        : m_client(client), m_raw(client.master()->getStatus()), m_wrapper(m_raw.get()) {}
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }

    bool failed() const { return (m_raw->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Throws DatabaseError when the last call failed, and clears the status either way.
    void check();
    // The message of the last failure, without throwing.
    std::string message();

private:
    Client& m_client;
    Disposed<Firebird::IStatus> m_raw;
    Firebird::CheckStatusWrapper m_wrapper;
};

} // namespace db::detail

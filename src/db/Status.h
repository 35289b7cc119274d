#pragma once
// Our own status objects for every Firebird call. Status::get() hands the library a
// wrapper that throws the call's DatabaseError right after a call fails, with the client
// library's own wording, so a later call can never overwrite an error nobody read.
// Status::quiet() is for the calls whose failure the caller weighs itself: destructors and
// end paths (close, commit, detach), and questions that may go unanswered.

#include "db/Client.h"
#include "db/DatabaseError.h"
#include "db/Owned.h"

namespace db::detail {

// The DatabaseError of a status that holds an error (kind, text, code, SQLSTATE).
DatabaseError databaseError(Client& client, Firebird::IStatus* status);

class ThrowingStatus : public Firebird::BaseStatusWrapper<ThrowingStatus> {
public:
    ThrowingStatus(Firebird::IStatus* status, Client& client)
        : BaseStatusWrapper(status), m_client(client) {}
    // Called by every method of the library's interfaces after the call.
    static void checkException(ThrowingStatus* status) {
        if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
            throw databaseError(status->m_client, status->status);
    }

private:
    Client& m_client;
};

class Status {
public:
    explicit Status(Client& client);
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    ThrowingStatus* get() { return &m_throwing; }
    Firebird::CheckStatusWrapper* quiet();

    // Whether the last call through quiet() failed.
    bool failed() const;
    // Throws the error of the last call through quiet(); nothing when it succeeded.
    void raiseIfFailed();
    // The message of the last failure through quiet(), without throwing.
    std::string message();

private:
    Client& m_client;
    Disposed<Firebird::IStatus> m_raw;
    ThrowingStatus m_throwing;
    // Made at the first quiet call: most operations never need one.
    Disposed<Firebird::IStatus> m_quietRaw;
    std::unique_ptr<Firebird::CheckStatusWrapper> m_quiet;
};

} // namespace db::detail

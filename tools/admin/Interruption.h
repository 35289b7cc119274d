#pragma once
// Ctrl+C and kill end a command where stopping is safe: the statement running is
// cancelled (its transaction rolls back) and no file is replaced; main then says
// "prekinuto".

#include "platform/Signals.h"

namespace db {
class Connection;
}

namespace admin {

// Thrown where a command stops for a termination signal.
struct Interrupted {};

// Throws Interrupted once a termination signal came.
void throwIfInterrupted();

// While alive, a termination signal cancels the statement running on `connection`, from
// a thread of its own. Create it after connecting and destroy it before disconnecting.
class CancelOnTermination {
public:
    explicit CancelOnTermination(db::Connection& connection);

private:
    platform::TerminationWatcher m_watcher;
};

} // namespace admin

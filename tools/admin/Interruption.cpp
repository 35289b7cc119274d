/*
 * Turns a termination signal into an exception at checkpoints and into a cancelled operation on
 * the connection.
 */
#include "Interruption.h"

#include "db/Connection.h"
#include "platform/Signals.h"

namespace admin {

void throwIfInterrupted() {
    if (platform::terminationRequested())
        throw Interrupted{};
}

CancelOnTermination::CancelOnTermination(db::Connection& connection)
    : m_watcher([&connection] { connection.cancelOperation(); }) {}

} // namespace admin

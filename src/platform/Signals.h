#pragma once
// The operating system's requests to end the program (SIGINT, SIGTERM, SIGHUP), turned
// into a flag and a descriptor that an event loop can watch, so the program can end the
// way it does when the user closes it: state saved, database detached.

namespace platform {

// From now on SIGINT, SIGTERM and SIGHUP set a flag instead of killing the process.
void catchTerminationSignals();
// True once such a signal came (async-signal-safe flag).
bool terminationRequested();
// A descriptor that becomes readable when such a signal comes (self-pipe), for event loops.
int terminationNotifier();

} // namespace platform

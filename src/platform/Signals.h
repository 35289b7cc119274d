#pragma once
// Termination requests (Ctrl+C, kill, a closed terminal) as a flag the program checks, so
// a long command can stop where stopping is safe instead of dying in the middle, and the
// window can end as it does when the user closes it.

namespace platform {

// From now on SIGINT, SIGTERM and SIGHUP set a flag instead of killing the process.
void catchTerminationSignals();
// True once such a signal came (async-signal-safe flag).
bool terminationRequested();
// A descriptor that becomes readable when such a signal comes (self-pipe), for event loops.
int terminationNotifier();

} // namespace platform

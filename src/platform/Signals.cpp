#include "platform/Signals.h"

#include "platform/TerminationHandle.h"

#include <atomic>

namespace platform {

namespace {

// Lock-free, so safe both in a signal handler and from other threads.
std::atomic<int> g_requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

void detail::noteTerminationRequest() noexcept {
    g_requested.store(1);
}

bool terminationRequested() {
    return g_requested.load() != 0;
}

} // namespace platform

#pragma once
// For the platform layer's own use: how a termination request reaches a waiting thread or
// an event loop.

#include "platform/NativeHandle.h"

namespace platform::detail {

// Sets the flag terminationRequested() reads (async-signal-safe).
void noteTerminationRequest() noexcept;
// Becomes ready at the first request and stays so: the read end of a pipe that receives a
// byte, or on Windows an event that is set.
NativeHandle terminationHandle();

} // namespace platform::detail

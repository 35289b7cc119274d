#pragma once
// An open file or other object of the system, as the platform layer holds it.

namespace platform {

#ifdef _WIN32
using NativeHandle = void*; // a HANDLE
inline constexpr NativeHandle kNoHandle = nullptr;
#else
using NativeHandle = int; // a descriptor
inline constexpr NativeHandle kNoHandle = -1;
#endif

} // namespace platform

#pragma once
// Loading a shared library at run time, from a path the caller names.

#include <string>

namespace platform {

// Loads the library for the rest of the process (it is never unloaded) and returns the
// address of `symbol` in it. On failure returns nullptr and says why in `error`.
void* loadLibrarySymbol(const std::string& path, const char* symbol, std::string& error);

// Keeps a library that is loaded now (by its file name, say "Engine12.dll") in the process
// until it ends, even when whoever loaded it unloads it; nothing when it is not loaded.
// Windows ends a process's other threads before it unloads its libraries, so a library
// kept to the end is never unloaded under a thread still running in it.
void keepLoadedUntilExit(const char* fileName);

} // namespace platform

#pragma once
// Loading a shared library at run time, from a path the caller names.

#include <string>

namespace platform {

// Loads the library for the rest of the process (it is never unloaded) and returns the
// address of `symbol` in it. On failure returns nullptr and says why in `error`.
void* loadLibrarySymbol(const std::string& path, const char* symbol, std::string& error);

} // namespace platform

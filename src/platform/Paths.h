#pragma once
// Where the program's files live: always the current directory, read at the moment of use.

#include <string>
#include <string_view>

namespace platform {

// The platform's separator between a folder and a name.
char pathSeparator();
// The file name of the Firebird client library on this platform.
std::string_view clientLibraryName();
// The current directory as the system reports it now, in UTF-8, without a trailing
// separator except at the root (a name joined there follows a doubled separator).
std::string currentDirectory();
// currentDirectory() + separator + name, joined as text and not normalised.
std::string inCurrentDirectory(std::string_view name);

} // namespace platform

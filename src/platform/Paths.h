#pragma once
// Where the program's files live: always the current directory, read at the moment of use.

#include <filesystem>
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

// What a path names, asked without opening it for reading (opening a pipe for reading
// waits for a writer). On Windows the standard library takes a device (NUL) or a pipe for
// a missing file: the system is asked itself. Unknown: the question failed otherwise (no
// right to look there, say), and opening it will tell why.
enum class PathKind { Missing, RegularFile, Folder, Other, Unknown };
PathKind pathKind(std::string_view utf8);

// A path of the program (UTF-8 text) as the standard library's path, and back. On Windows
// the library reads narrow text in another character set, so a folder like "Računi" must
// cross here; elsewhere both are the same bytes.
std::filesystem::path fileSystemPath(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);

} // namespace platform

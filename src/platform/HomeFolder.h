#pragma once
// The user's own working folder, for a start from a menu: the folder TALUPEX in the home
// folder, made on first use. A fixed name, not the desktop's documents folder, whose name
// follows the desktop's language and may change with it.

#include <filesystem>

namespace platform {

// Makes the folder if it is missing and makes it the current directory. Throws IoError
// with the reason in Serbian (no home folder known, a file or a dangling link in the way,
// a folder that cannot be made or entered).
void enterHomeWorkingFolder();

namespace detail {

// The user's home folder as the system names it (HOME; USERPROFILE on Windows), empty when
// it is not set.
std::filesystem::path homeFolder();

} // namespace detail

} // namespace platform

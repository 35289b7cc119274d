#pragma once
// The print file for pre-printed forms: every order of a list, one record each.

#include <cstddef>
#include <string>

namespace db {
class Query;
}

namespace print {

// The print file's name; the window puts it in the current directory.
inline constexpr const char* kPrintFileName = "virman.txt";

// Creates `path` (or truncates it), walks `list` from its first row to its end writing
// one record per row, and closes the file. The list must be open; it is left at its end.
// Returns the number of records written.
//
// Throws platform::IoError when the file cannot be opened (before the list is moved) or
// when a write or the close fails (what was written so far stays); data-layer errors
// while walking pass through. The file is released on every path.
std::size_t writePrintFile(db::Query& list, const std::string& path);

} // namespace print

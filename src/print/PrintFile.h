#pragma once
// The print file for pre-printed forms: every order of a list, one record each.

#include <cstddef>
#include <string>
#include <vector>

namespace db {
class Query;
}

namespace print {

// The print file's name; the window puts it in the current directory.
inline constexpr const char* kPrintFileName = "virman.txt";

// Walks `list` from its first row to its end writing one record per row, and replaces
// `path` with the result whole (see platform::AtomicFile). The list must be open; it is
// left at its end. Returns the number of records written.
//
// Throws platform::IoError when the file cannot be created (before the list is moved) or
// when a write or the replacement fails; data-layer errors while walking pass through.
// On every error the old file stays as it was and no temporary file is left.
std::size_t writePrintFile(db::Query& list, const std::string& path);
// The same for only `rows` of the list (fetched rows, ascending), read in place: the list
// does not move.
std::size_t writePrintFile(db::Query& list, const std::string& path,
                           const std::vector<std::size_t>& rows);

} // namespace print

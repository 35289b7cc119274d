#pragma once
// The print file for pre-printed forms: every order of a list, one record each.

#include "platform/AtomicFile.h"

#include <cstddef>
#include <functional>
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
//
// `watch.progress`, if given, hears after each record how many are written; what it throws
// (a stop) leaves the old file as it was, as every error does. `watch.finish` runs the last
// step, the file's sync and replacement.
using RecordProgress = std::function<void(std::size_t written)>;
struct WriteWatch {
    RecordProgress progress;
    platform::StepRunner finish;
};
std::size_t writePrintFile(db::Query& list, const std::string& path, const WriteWatch& watch = {});
// The same for only `rows` of the list (fetched rows, ascending), read in place: the list
// does not move.
std::size_t writePrintFile(db::Query& list, const std::string& path,
                           const std::vector<std::size_t>& rows, const WriteWatch& watch = {});

} // namespace print

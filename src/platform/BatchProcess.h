#pragma once
// The system's part of RunBatchCommand.

#include <string>
#include <string_view>

namespace platform::detail {

// How the command interpreter ended.
struct CommandEnd {
    // OpenerNotFound: a line "start ADDRESS" found no desktop opener (xdg-open) to hand the
    // address to; only the POSIX body reports it.
    enum class Kind { Exited, NotFound, OpenerNotFound, Killed };
    Kind kind = Kind::Exited;
    unsigned long code = 0; // the exit status, or the signal that ended it
};

// Writes the batch file whole, never through a link planted under its name. Throws IoError.
void writeBatchFile(const std::string& path, std::string_view content);
// Runs the batch file with the command interpreter in the current directory and waits for
// its end. Throws ProcessError when it cannot be started or waited for.
CommandEnd runBatchFile(const std::string& path);
// A failure to remove it is ignored.
void removeBatchFile(const std::string& path) noexcept;

} // namespace platform::detail

/*
 * Runs a command line by writing it to a batch file, letting the interpreter execute that and
 * deleting it, and turns every end but exit status 0 into a ProcessError.
 */
#include "platform/BatchCommand.h"

#include "platform/BatchProcess.h"
#include "platform/Paths.h"

namespace platform {

namespace {

constexpr std::string_view kBatchName = "a.bat";

// Builds the Serbian message from the kind of end; end.code is read as an exit status for Exited
// and as a signal number for Killed.
[[noreturn]] void commandFailed(std::string_view commandLine, const detail::CommandEnd& end) {
    std::string what = "Naredba \"" + std::string(commandLine) + "\" ";
    switch (end.kind) {
    case detail::CommandEnd::Kind::NotFound:
        what += "nije izvršena: program nije pronađen.";
        break;
    case detail::CommandEnd::Kind::OpenerNotFound:
        what += "nije izvršena: program xdg-open, koji adresu predaje pregledaču, nije "
                "pronađen (paket xdg-utils).";
        break;
    case detail::CommandEnd::Kind::Exited:
        what += "nije uspela (izlazni status " + std::to_string(end.code) + ").";
        break;
    case detail::CommandEnd::Kind::Killed:
        what += "je prekinuta (signal " + std::to_string(end.code) + ").";
        break;
    }
    throw ProcessError(what);
}

} // namespace

void RunBatchCommand(std::string_view commandLine) {
    const std::string path = inCurrentDirectory(kBatchName);
    std::string content(commandLine);
    content += "\r\n";
    detail::writeBatchFile(path, content);
    const detail::CommandEnd end = detail::runBatchFile(path);
    // Removed before the result is judged, so a failed command leaves no batch file; an exception
    // from runBatchFile skips this line.
    detail::removeBatchFile(path);
    if (end.kind != detail::CommandEnd::Kind::Exited || end.code != 0)
        commandFailed(commandLine, end);
}

} // namespace platform

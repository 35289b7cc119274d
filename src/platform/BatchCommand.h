#pragma once

#include "platform/Errors.h"

#include <string>
#include <string_view>

namespace platform {

// Runs one command line of the command interpreter through the batch file "a.bat" in the
// current directory and returns when it has ended. The line is written unchanged, then
// CR LF; the batch file is deleted afterwards (a failure to delete is ignored).
// On Windows cmd.exe runs the batch; elsewhere /bin/sh does, and a line "start ADDRESS"
// opens the address with the desktop's opener without waiting for the browser.
// The address is handed over as the opener's argument, never as shell code.
// Throws IoError when "a.bat" cannot be written (a link under that name is refused, its
// target untouched), ProcessError when it cannot be started (the batch file then stays)
// or when the command (or, for "start", the opener) is not found or ends with a failure
// status.
void RunBatchCommand(std::string_view commandLine);

} // namespace platform

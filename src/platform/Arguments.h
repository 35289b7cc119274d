#pragma once
// A program's command-line arguments as UTF-8 text, whatever the system's character set.

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name. On Windows `argv` holds them in the ANSI code
// page, which loses every letter outside it: they are read from the wide command line.
std::vector<std::string> commandLineArguments(int argc, char** argv);

} // namespace platform

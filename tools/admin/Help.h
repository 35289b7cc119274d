#pragma once
// The tool's --help and --version texts. --help documents every command with its
// arguments and options; the README carries the same text.

#include <iosfwd>

namespace admin {

void printHelp(std::ostream& out);
void printVersion(std::ostream& out);

} // namespace admin

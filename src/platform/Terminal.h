#pragma once
// Talking to a person at a terminal, for the admin tool.

#include <string>

namespace platform {

// One line from standard input, the prompt shown on standard error first when that is a
// terminal; `secret` turns the echo off meanwhile (a password). A trailing CR is dropped.
std::string readLine(const char* prompt, bool secret);
// True when standard error is a terminal (a person watches it).
bool standardErrorIsTerminal();

} // namespace platform

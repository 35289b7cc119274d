#pragma once
// Talking to a person at a terminal, for the admin tool.

#include <string>

namespace platform {

// One line from standard input, the prompt shown on standard error first when that is a
// terminal; `secret` turns the echo off meanwhile (a password). A trailing CR is dropped.
std::string readLine(const char* prompt, bool secret);
// True when standard error is a terminal (a person watches it) that takes the VT escape
// sequences of a progress line ("\r\x1b[K"). On Windows that is a console whose VT
// processing this turns on; a console without it (before Windows 10) would print the
// sequences as they are, so it does not count.
bool standardErrorIsTerminal();

} // namespace platform

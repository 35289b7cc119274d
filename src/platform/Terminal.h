#pragma once
// Talking to a person at a terminal, for the admin tool.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// One line from standard input, the prompt shown on standard error first when that is a
// terminal; `secret` turns the echo off meanwhile (a password). A trailing CR is dropped.
std::string readLine(const char* prompt, bool secret);
// True when standard error is a terminal (a person watches it).
bool standardErrorIsTerminal();

// One line on standard error that a long command keeps rewriting while a person watches;
// nothing at all is written when standard error is not a terminal. POSIX: a carriage return
// and the erase-line sequence before the text. Windows: the console's own calls, so that
// neither its code page nor its handling of escape sequences matters, and the text is cut
// to the console's width, since a wrapped line could not be rewritten.
class StatusLine {
public:
    StatusLine();
    ~StatusLine(); // clears the line
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    bool shown() const { return m_terminal; }
    // Replaces the line with `text` (UTF-8, one line).
    void show(std::string_view text);
    // Empties the line, leaving the cursor at its start.
    void clear();

private:
    bool m_terminal;
    bool m_written = false;
};

} // namespace platform

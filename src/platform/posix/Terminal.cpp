/*
 * Reads a line from standard input, with prompt and hidden echo only when that is a terminal, so
 * piped input works unchanged.
 */
#include "platform/Terminal.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace platform {

std::string readLine(const char* prompt, bool secret) {
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    if (terminal)
        std::cerr << prompt << std::flush;
    termios saved{};
    // `saved` is restored later only if it was really read.
    const bool hide = secret && terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (hide) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line break is printed here.
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

} // namespace platform

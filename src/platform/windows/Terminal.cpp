#include "platform/Terminal.h"

#include "platform/windows/Text.h"

#include <iostream>
#include <windows.h>

namespace platform {

namespace {

// GetConsoleMode fails for a file or a pipe, which is the test; `mode` is filled for the caller to
// restore later.
bool isConsole(HANDLE handle, DWORD& mode) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// Read as UTF-16: a name or a password outside the console's code page arrives intact.
std::string readConsoleLine(HANDLE input) {
    std::wstring line;
    wchar_t buffer[256];
    DWORD got = 0;
    // A long line comes in pieces: 300 characters with CR and LF arrive as 256 and 46.
    while (::ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &got, nullptr) &&
           got > 0) {
        line.append(buffer, got);
        if (line.back() == L'\n')
            break;
    }
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
        line.pop_back();
    return windows::narrow(line);
}

} // namespace

std::string readLine(const char* prompt, bool secret) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!isConsole(input, mode)) {
        std::string line;
        std::getline(std::cin, line);
        // Redirected text may have CRLF line ends, and getline removes just the LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }
    // The prompt goes to standard error, so it does not mix with redirected output.
    std::cerr << prompt << std::flush;
    // True only when the echo was really switched off, so the mode is restored, and the line break
    // the user's Enter did not show is printed, just in that case.
    const bool hide = secret && ::SetConsoleMode(input, mode & ~DWORD{ENABLE_ECHO_INPUT});
    std::string line = readConsoleLine(input);
    if (hide) {
        ::SetConsoleMode(input, mode);
        std::cerr << '\n';
    }
    return line;
}

bool standardErrorIsTerminal() {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return isConsole(error, mode) &&
           ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
            ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
}

} // namespace platform

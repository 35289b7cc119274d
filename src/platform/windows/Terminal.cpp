#include "platform/Terminal.h"

#include "platform/windows/Text.h"

#include <cstdio>
#include <iostream>
#include <windows.h>

namespace platform {

namespace {

bool isConsole(HANDLE handle, DWORD& mode) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// Read as UTF-16: a name or a password outside the console's code page arrives intact.
std::string readConsoleLine(HANDLE input) {
    std::wstring line;
    wchar_t buffer[256];
    DWORD got = 0;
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
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }
    std::cerr << prompt << std::flush;
    const bool hide = secret && ::SetConsoleMode(input, mode & ~DWORD{ENABLE_ECHO_INPUT});
    std::string line = readConsoleLine(input);
    if (hide) {
        ::SetConsoleMode(input, mode);
        std::cerr << '\n';
    }
    return line;
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return isConsole(::GetStdHandle(STD_ERROR_HANDLE), mode);
}

namespace {

// Blanks from the cursor to the end of its row, the cursor left where it is: a console
// without escape sequences has no erase-line.
void eraseRestOfRow(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info) || info.dwCursorPosition.X >= info.dwSize.X)
        return;
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(console, L' ',
                                  static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X),
                                  info.dwCursorPosition, &written);
}

void write(HANDLE console, std::wstring_view text) {
    DWORD written = 0;
    ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

} // namespace

StatusLine::StatusLine() : m_terminal(standardErrorIsTerminal()) {}

StatusLine::~StatusLine() {
    clear();
}

void StatusLine::show(std::string_view text) {
    if (!m_terminal)
        return;
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = L"\r" + windows::widen(text);
    // At most one column short of the row (the carriage return takes none), so the cursor
    // never moves on to the next.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(console, &info) && info.dwSize.X > 1 &&
        line.size() > static_cast<std::size_t>(info.dwSize.X)) {
        std::size_t end = static_cast<std::size_t>(info.dwSize.X);
        if (IS_HIGH_SURROGATE(line[end - 1]))
            --end; // a pair stays whole
        line.resize(end);
    }
    std::fflush(stderr); // what the program wrote before comes first
    write(console, line);
    eraseRestOfRow(console);
    m_written = true;
}

void StatusLine::clear() {
    if (!m_written)
        return;
    const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
    write(console, L"\r");
    eraseRestOfRow(console);
    m_written = false;
}

} // namespace platform

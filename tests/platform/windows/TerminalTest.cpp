#include "platform/Terminal.h"

#include "platform/Locale.h"
#include "platform/windows/Text.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

// Each case runs in a process of its own, with a console of its own that standard error
// writes to; what the case finds wrong is its exit status, and said on the test's pipe.
namespace {

[[noreturn]] void fail(int status, const std::wstring& row) {
    std::fprintf(stderr, "status %d, row \"%s\"\n", status, platform::windows::narrow(row).c_str());
    std::fflush(stderr);
    std::_Exit(status);
}

HANDLE ownConsole() {
    ::FreeConsole();
    if (!::AllocConsole())
        std::_Exit(20);
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE || !::SetStdHandle(STD_ERROR_HANDLE, console))
        std::_Exit(21);
    return console;
}

CONSOLE_SCREEN_BUFFER_INFO state(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info))
        std::_Exit(22);
    return info;
}

// The cursor's row as the console shows it, blanks at its end left out.
std::wstring row(HANDLE console) {
    const CONSOLE_SCREEN_BUFFER_INFO info = state(console);
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(console, text.data(), static_cast<DWORD>(text.size()),
                                  {0, info.dwCursorPosition.Y}, &read);
    text.resize(read);
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

[[noreturn]] void rewriteOnAConsole() {
    // Not a console: nothing is written at all.
    wchar_t name[MAX_PATH] = {};
    ::GetTempFileNameW(L".", L"tpx", 0, name);
    const HANDLE file = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ::SetStdHandle(STD_ERROR_HANDLE, file);
    {
        platform::StatusLine redirected;
        redirected.show("Čitam nalozi.csv, 0 s");
        if (redirected.shown() || ::GetFileSize(file, nullptr) != 0)
            fail(1, L"");
    }
    ::CloseHandle(file);

    const HANDLE console = ownConsole();
    // Another code page than UTF-8: the line does not depend on it.
    ::SetConsoleOutputCP(437);
    platform::StatusLine line;
    if (!line.shown())
        fail(2, L"");
    line.show("Čitam nalozi.csv: 12, 0 s");
    if (row(console) != L"Čitam nalozi.csv: 12, 0 s")
        fail(3, row(console));
    // A shorter text leaves nothing of the longer one, and no escape sequence shows.
    line.show("Čitam: 5, 1 s");
    if (row(console) != L"Čitam: 5, 1 s" || state(console).dwCursorPosition.X != 13)
        fail(4, row(console));
    // A text wider than the console is cut, so the line never wraps onto the next row.
    const CONSOLE_SCREEN_BUFFER_INFO before = state(console);
    line.show(std::string(static_cast<std::size_t>(before.dwSize.X) + 20, 'x'));
    if (state(console).dwCursorPosition.Y != before.dwCursorPosition.Y ||
        row(console) != std::wstring(static_cast<std::size_t>(before.dwSize.X) - 1, L'x'))
        fail(5, row(console));
    line.clear();
    if (!row(console).empty() || state(console).dwCursorPosition.X != 0)
        fail(6, row(console));
    std::_Exit(0);
}

[[noreturn]] void switchToUtf8AndBack() {
    ownConsole();
    if (!::SetConsoleOutputCP(852))
        std::_Exit(30);
    // Registered first, so it runs last: after the program's own restoring.
    std::atexit([] { std::_Exit(::GetConsoleOutputCP() == 852 ? 0 : 31); });
    platform::useUtf8Locale();
    platform::useUtf8Locale(); // as the tool does again after Qt's start
    if (::GetConsoleOutputCP() != CP_UTF8)
        std::_Exit(32);
    std::exit(0);
}

} // namespace

TEST(Terminal, TheStatusLineIsRewrittenInPlaceOnAConsoleAndNowhereElse) {
    EXPECT_EXIT(rewriteOnAConsole(), ::testing::ExitedWithCode(0), "");
}

// The console outlives the program: the code page it had comes back at the end.
TEST(Terminal, TheConsoleShowsUtf8UntilTheProgramEnds) {
    EXPECT_EXIT(switchToUtf8AndBack(), ::testing::ExitedWithCode(0), "");
}

#include "platform/Signals.h"

#include "platform/TerminationHandle.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

// Each case runs in a process of its own: a request, once made, stays for the process.
namespace {

constexpr int kCannotSend = 7;

// Waits (boundedly) until the watcher has acted twice: at the request and again after.
bool actedAgain(const std::atomic<int>& calls) {
    for (int i = 0; calls < 2 && i < 3000; ++i)
        ::Sleep(10);
    return calls >= 2;
}

[[noreturn]] void watchAndRequest() {
    std::atomic<int> calls{0};
    {
        platform::TerminationWatcher watcher([&calls] { ++calls; });
        ::Sleep(100);
        if (calls != 0)
            std::exit(2);
        ::SetEvent(platform::detail::terminationHandle());
        if (!actedAgain(calls))
            std::exit(3);
    }
    const int afterEnd = calls;
    ::Sleep(200);
    std::exit(calls == afterEnd ? 0 : 4);
}

// In a console of its own, so that the event reaches this process alone.
[[noreturn]] void sendConsoleEvent(DWORD event) {
    ::FreeConsole();
    if (!::AllocConsole())
        std::exit(kCannotSend);
    ::SetConsoleCtrlHandler(nullptr, FALSE); // Ctrl+C may come disabled from the parent
    platform::catchTerminationSignals();
    std::atomic<int> calls{0};
    platform::TerminationWatcher watcher([&calls] { ++calls; });
    if (platform::terminationRequested())
        std::exit(2);
    if (!::GenerateConsoleCtrlEvent(event, 0))
        std::exit(kCannotSend);
    if (!actedAgain(calls))
        std::exit(3);
    std::exit(platform::terminationRequested() ? 0 : 4);
}

} // namespace

// A watcher acts at a request and every little while after it, until it is destroyed.
TEST(Signals, TheWatcherActsFromTheRequestUntilItsEnd) {
    EXPECT_EXIT(watchAndRequest(), ::testing::ExitedWithCode(0), "");
}

TEST(Signals, CtrlCAndCtrlBreakBecomeATerminationRequest) {
    for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
        int status = -1;
        EXPECT_EXIT(
            sendConsoleEvent(event),
            [&status](int code) {
                status = code;
                return code == 0 || code == kCannotSend;
            },
            "")
            << event;
        if (status == kCannotSend)
            GTEST_SKIP() << "this system cannot send console events to a process (Wine 8)";
    }
    EXPECT_FALSE(platform::terminationRequested()) << "the test's own process was asked to end";
}

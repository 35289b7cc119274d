#include "platform/Signals.h"

#include "platform/Errors.h"
#include "platform/TerminationHandle.h"

#include <mutex>
#include <windows.h>

namespace platform {

namespace {

[[noreturn]] void preparationFailed(DWORD error) {
    throw IoError("Greška pri pripremi prekida: " + windowsErrorText(error));
}

// Manual-reset: once set it stays set, as the flag does.
HANDLE requestEvent() {
    static const HANDLE event = [] {
        const HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!made)
            preparationFailed(::GetLastError());
        return made;
    }();
    return event;
}

// Runs in a thread the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        detail::noteTerminationRequest();
        ::SetEvent(requestEvent());
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        detail::noteTerminationRequest();
        ::SetEvent(requestEvent());
        // The system ends the process as soon as this returns: wait here instead, so the
        // program ends by itself (until the system's own time limit runs out).
        ::Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void catchTerminationSignals() {
    requestEvent(); // made before the handler can need it
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (!::SetConsoleCtrlHandler(onConsoleEvent, TRUE))
            preparationFailed(::GetLastError());
    });
}

NativeHandle detail::terminationHandle() {
    return requestEvent();
}

class TerminationWatcher::Stop {
public:
    Stop() : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (!m_event)
            preparationFailed(::GetLastError());
    }
    ~Stop() { ::CloseHandle(m_event); }
    Stop(const Stop&) = delete;
    Stop& operator=(const Stop&) = delete;
    HANDLE waitable() const { return m_event; }
    void set() { ::SetEvent(m_event); }

private:
    HANDLE m_event;
};

TerminationWatcher::TerminationWatcher(std::function<void()> action)
    : m_stop(std::make_unique<Stop>()) {
    const HANDLE requested = requestEvent();
    const HANDLE stop = m_stop->waitable();
    m_thread = std::thread([action = std::move(action), requested, stop] {
        // The stop first: when both are set, the lower index wins.
        const HANDLE both[2] = {stop, requested};
        if (::WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return;
        do
            action();
        while (::WaitForSingleObject(stop, 50) == WAIT_TIMEOUT);
    });
}

TerminationWatcher::~TerminationWatcher() {
    m_stop->set();
    m_thread.join();
}

} // namespace platform

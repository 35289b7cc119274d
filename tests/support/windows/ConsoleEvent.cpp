// Sends Ctrl+C or Ctrl+Break to the console of process PID, as the keys there would: the
// test support's way to ask a tool in a console of its own to end, since a process can
// attach to another console only by leaving its own.
//   talupex-console-event PID c|break
// Exit status 0 once the event is on its way; 3 without that console, 4 when the system
// cannot send the event.
#include <cstdlib>
#include <string_view>
#include <windows.h>

namespace {

BOOL WINAPI notForUs(DWORD) {
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const DWORD process = std::strtoul(argv[1], nullptr, 10);
    const DWORD event = std::string_view(argv[2]) == "break" ? CTRL_BREAK_EVENT : CTRL_C_EVENT;
    ::FreeConsole();
    if (!::AttachConsole(process))
        return 3;
    ::SetConsoleCtrlHandler(notForUs, TRUE);
    // Every process of that console gets it: the tool alone, and this one ignores it.
    return ::GenerateConsoleCtrlEvent(event, 0) ? 0 : 4;
}

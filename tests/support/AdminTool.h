#pragma once
// The built talupex-admin run in a folder, the way an administrator runs it. Test targets
// that define TALUPEX_ADMIN (the tool's path) get runAdmin() and startAdmin().

#include "TempDatabase.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ToolRun {
    int status = -1; // the exit status, or killedStatus(), or 128 + another signal that ended it
    std::string out, err;
};

// How a process is asked (or made) to end: Interrupt is Ctrl+C (SIGINT), Terminate is
// kill's default (SIGTERM; on Windows Ctrl+Break), Hangup a closed terminal (SIGHUP; on
// Windows a closed console, which no process can bring about), CloseWindows what taskkill
// does without /F (WM_CLOSE to the process's windows; Windows only), Kill ends it unasked
// (SIGKILL; on Windows TerminateProcess).
enum class Request { Interrupt, Terminate, Hangup, CloseWindows, Kill };

// The status of a process ended by Request::Kill.
int killedStatus();

// True where a child's standard error can be a terminal whose bytes the test reads back.
bool terminalsForStandardError();

// The tool started in `folder` with `args` (no shell in between) and `input` on its
// standard input; its output lands in files of a scratch folder. With `errTerminal`
// standard error is the terminal of a pseudo-terminal pair instead, and ToolRun::err
// what the tool wrote to it (only where terminalsForStandardError()). Under
// AddressSanitizer the tool runs without the exit-time leak check
// (TALUPEX_CHILD_LEAK_CHECK=1 keeps it). On Windows it runs in a console of its own
// without a window, where Ctrl+C reaches it alone. Every run that was waited for is
// printed (command, status, the end of its output) when the test that made it fails.
class AdminProcess {
public:
    AdminProcess(const std::string& tool, const std::string& folder, std::vector<std::string> args,
                 const std::string& input = {}, bool errTerminal = false);
    ~AdminProcess(); // waits for a process nobody waited for
    AdminProcess(const AdminProcess&) = delete;
    AdminProcess& operator=(const AdminProcess&) = delete;
    // False where this system cannot make that request of this process (Wine sends no
    // Ctrl+Break; a program without a console gets no console event).
    bool send(Request request);
    // True once the process has ended, waiting at most `limit` for it.
    bool endsWithin(std::chrono::milliseconds limit);
    // True while the process holds `path` open (on Windows: while some process holds it
    // open against writers, as the embedded engine holds its database).
    bool holds(const std::string& path) const;
    ToolRun wait();

private:
    class Running; // the system's handle on the child
    TempDir m_scratch;
    std::string m_command; // the program's name and arguments, for the failure's report
    std::unique_ptr<Running> m_running;
};

// What a failure of the current test prints of the tool runs it made so far.
std::string toolRunsReport();

// "report vir03.lrf o.pdf" as its words (fixed words and scratch paths only).
std::vector<std::string> words(const std::string& line);

// Pages of a PDF as Qt writes them (one "/Type /Page" object each); -1 when the file is
// not a PDF.
int pdfPages(const std::string& path);

namespace detail {
// For the system's body: keeps a finished run for the failure's report.
void keepRun(const std::string& command, const ToolRun& run);
std::string readWholeFile(const std::string& path);
} // namespace detail

#ifdef TALUPEX_ADMIN
inline ToolRun runAdmin(const std::string& folder, std::vector<std::string> args,
                        const std::string& input = {}) {
    return AdminProcess(TALUPEX_ADMIN, folder, std::move(args), input).wait();
}
#endif

} // namespace testsupport

#pragma once
// The built talupex-admin run in a folder, the way an administrator runs it. Test targets
// that define TALUPEX_ADMIN (the tool's path) get runAdmin() and startAdmin().

#include "TempDatabase.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testsupport {

struct ToolRun {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out, err;
};

// The tool started in `folder` with `args` (no shell in between) and `input` on its
// standard input; its output lands in files of a scratch folder. With `errTerminal`
// standard error is the terminal of a pseudo-terminal pair instead, and ToolRun::err
// what the tool wrote to it. Under AddressSanitizer the tool runs without the exit-time
// leak check (TALUPEX_CHILD_LEAK_CHECK=1 keeps it). Every run that was waited for is
// printed (command, status, the end of its output) when the test that made it fails.
class AdminProcess {
public:
    AdminProcess(const std::string& tool, const std::string& folder, std::vector<std::string> args,
                 const std::string& input = {}, bool errTerminal = false);
    ~AdminProcess(); // waits for a process nobody waited for
    AdminProcess(const AdminProcess&) = delete;
    AdminProcess& operator=(const AdminProcess&) = delete;
    pid_t pid() const { return m_pid; }
    ToolRun wait();

private:
    std::string terminalOutput();
    TempDir m_scratch;
    std::string m_command; // the arguments, for the failure's report
    pid_t m_pid = -1;
    int m_terminal = -1;
};

// What a failure of the current test prints of the tool runs it made so far.
std::string toolRunsReport();

// "report vir03.lrf o.pdf" as its words (fixed words and scratch paths only).
std::vector<std::string> words(const std::string& line);

// Pages of a PDF as Qt writes them (one "/Type /Page" object each); -1 when the file is
// not a PDF.
int pdfPages(const std::string& path);

#ifdef TALUPEX_ADMIN
inline ToolRun runAdmin(const std::string& folder, std::vector<std::string> args,
                        const std::string& input = {}) {
    return AdminProcess(TALUPEX_ADMIN, folder, std::move(args), input).wait();
}
#endif

} // namespace testsupport

/*
 * Starts a command-line tool as a child process, with its input and output in scratch files, and
 * lets a test signal it, watch it and collect its result. The constructor prepares everything and
 * forks; `send`, `endsWithin` and `holds` act on the running child; `wait` collects the status and
 * the output. They share one `Running` object, whose pid turns to -1 once the child is reaped.
 * From then on no call touches that process number, which the system may give to another process.
 */
#include "AdminTool.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// The environment of a tool the tests start. Under AddressSanitizer its exit-time leak check
// is off: LeakSanitizer's tracer can crash while it stops the threads the database engine
// leaves behind, more often the busier the machine, and a leak of the tool's own code is
// found by the in-process tests of the same code. TALUPEX_CHILD_LEAK_CHECK=1 keeps it.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    // The variable is taken out of the copy and added once at the end. "ASAN_OPTIONS=verbosity=1"
    // becomes "ASAN_OPTIONS=verbosity=1:detect_leaks=0"; without the variable the result is
    // "ASAN_OPTIONS=detect_leaks=0". The 13 is the length of the name with its equals sign.
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
            asan = *e;
        else
            env.emplace_back(*e);
    }
    const char* keep = std::getenv("TALUPEX_CHILD_LEAK_CHECK");
    if (!(keep && std::strcmp(keep, "1") == 0))
        asan += asan.size() > 13 ? ":detect_leaks=0" : "detect_leaks=0"; // the last one wins
    env.push_back(asan);
    return env;
}

int statusOf(int raw) {
    // The shell's convention: exit code 3 stays 3, and an end by SIGKILL (9) gives 137, the value
    // of `killedStatus`.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

} // namespace

class AdminProcess::Running {
public:
    pid_t pid = -1;
    int terminal = -1;
    int status = -1; // once reaped

    bool reaped() const { return pid < 0; }
    void reap(int options) {
        int raw = 0;
        // With WNOHANG, `waitpid` returns 0 while the child runs and nothing changes; with 0 it
        // blocks until the end. The pid test matters because `waitpid(-1)` would collect any child
        // of the test program.
        if (pid > 0 && ::waitpid(pid, &raw, options) == pid) {
            status = statusOf(raw);
            pid = -1;
        }
    }
    // What the tool wrote to the terminal; it has ended, so reading stops at the end of
    // what is kept (EIO once no process holds the terminal).
    std::string terminalOutput() const {
        std::string text;
        char buf[4096];
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
        // Reading empties the terminal, so the text can be fetched only once.
        for (ssize_t got; (got = ::read(terminal, buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<std::size_t>(got));
        return text;
    }
};

int killedStatus() {
    return 128 + SIGKILL;
}

bool terminalsForStandardError() {
    return true;
}

AdminProcess::AdminProcess(const std::string& tool, const std::string& folder,
                           std::vector<std::string> args, const std::string& input,
                           bool errTerminal)
    : m_running(std::make_unique<Running>()) {
    const std::string inPath = m_scratch.file("in"), outPath = m_scratch.file("out");
    std::string errPath = m_scratch.file("err");
    if (errTerminal) {
        // O_NOCTTY keeps this from becoming the test program's controlling terminal. The other
        // side can be opened only after `grantpt` and `unlockpt`.
        m_running->terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_running->terminal < 0 || ::grantpt(m_running->terminal) != 0 ||
            ::unlockpt(m_running->terminal) != 0)
            throw std::runtime_error("no pseudo-terminal");
        errPath = ::ptsname(m_running->terminal);
    }
    // The temporary stream is closed at the end of this statement, so the input is complete on
    // disk before the child opens it.
    std::ofstream(inPath, std::ios::binary) << input;
    m_command = std::filesystem::path(tool).filename().string();
    for (const std::string& a : args)
        m_command += " " + a;
    // `argv` and `envp` point into these strings, so neither vector may change between here and
    // the exec.
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Built before the fork, as allocating memory is not allowed in the child.
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        int in = ::open(inPath.c_str(), O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The folder is entered before the exec, so a relative `tool` is looked up from `folder`.
        // Status 126 means this preparation failed, 127 that the tool could not be started.
        // `_exit` skips the exit handlers and stream buffers copied from the test program.
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    m_running->pid = pid;
}

AdminProcess::~AdminProcess() {
    // Blocks until the tool ends; it is not killed here, so a test has to make a long-running one
    // stop first.
    m_running->reap(0);
    if (m_running->terminal >= 0)
        ::close(m_running->terminal);
}

bool AdminProcess::send(Request request) {
    int signal = SIGKILL;
    switch (request) {
    case Request::Interrupt:
        signal = SIGINT;
        break;
    case Request::Terminate:
        signal = SIGTERM;
        break;
    case Request::Hangup:
        signal = SIGHUP;
        break;
    case Request::CloseWindows:
        return false; // a window manager's business here
    case Request::Kill:
        break;
    }
    // The check also guards the call: `kill` with -1 would signal every process the user may
    // signal. A tool that has ended but is not yet reaped still counts as reached.
    return !m_running->reaped() && ::kill(m_running->pid, signal) == 0;
}

bool AdminProcess::endsWithin(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Looks before testing the time, so a limit of 0 still makes one check.
    for (m_running->reap(WNOHANG); !m_running->reaped(); m_running->reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool AdminProcess::holds(const std::string& path) const {
    namespace fs = std::filesystem;
    if (m_running->reaped())
        return false;
    std::error_code ec;
    for (const auto& fd :
         fs::directory_iterator("/proc/" + std::to_string(m_running->pid) + "/fd", ec)) {
        // A descriptor may be closed between listing and reading; it is then passed over. The
        // links hold absolute, resolved paths, so `path` has to be given in that form.
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError) == path)
            return true;
    }
    return false;
}

ToolRun AdminProcess::wait() {
    ToolRun run;
    // Comes before the reading, so that the output is complete. After a successful `endsWithin` it
    // does nothing and the stored status is used.
    m_running->reap(0);
    run.status = m_running->status;
    run.out = detail::readWholeFile(m_scratch.file("out"));
    run.err = m_running->terminal < 0 ? detail::readWholeFile(m_scratch.file("err"))
                                      : m_running->terminalOutput();
    detail::keepRun(m_command, run);
    return run;
}

} // namespace testsupport

#include "AdminTool.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The environment of a tool the tests start. Under AddressSanitizer its exit-time leak check
// is off: LeakSanitizer's tracer can crash while it stops the threads the database engine
// leaves behind, more often the busier the machine, and a leak of the tool's own code is
// found by the in-process tests of the same code. TALUPEX_CHILD_LEAK_CHECK=1 keeps it.
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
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

// What the tool said in the runs of the current test, shown when the test fails: a failed
// check on a tool run then explains itself without each test printing the output.
class ToolRunsOfTheTest : public ::testing::EmptyTestEventListener {
public:
    static ToolRunsOfTheTest& instance() {
        // The listener list owns it; appended once, before the first run is kept.
        static ToolRunsOfTheTest* const listener = [] {
            auto* l = new ToolRunsOfTheTest;
            ::testing::UnitTest::GetInstance()->listeners().Append(l);
            return l;
        }();
        return *listener;
    }
    void keep(const std::string& command, const ToolRun& run) { m_runs.emplace_back(command, run); }
    std::string report() const {
        std::string text;
        for (const auto& [command, run] : m_runs)
            text += "talupex-admin" + command + "\n  exit status " + std::to_string(run.status) +
                    "\n  standard output:\n" + tail(run.out) + "\n  standard error:\n" +
                    tail(run.err) + "\n";
        return text;
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result()->Failed())
            std::cout << report() << std::flush;
        m_runs.clear();
    }

private:
    static std::string tail(const std::string& text) {
        constexpr std::size_t kShown = 4000;
        return text.size() <= kShown ? text : "…" + text.substr(text.size() - kShown);
    }
    std::vector<std::pair<std::string, ToolRun>> m_runs;
};

} // namespace

AdminProcess::AdminProcess(const std::string& tool, const std::string& folder,
                           std::vector<std::string> args, const std::string& input,
                           bool errTerminal) {
    const std::string inPath = m_scratch.file("in"), outPath = m_scratch.file("out");
    std::string errPath = m_scratch.file("err");
    if (errTerminal) {
        m_terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_terminal < 0 || ::grantpt(m_terminal) != 0 || ::unlockpt(m_terminal) != 0)
            throw std::runtime_error("no pseudo-terminal");
        errPath = ::ptsname(m_terminal);
    }
    std::ofstream(inPath, std::ios::binary) << input;
    for (const std::string& a : args)
        m_command += " " + a;
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    ToolRunsOfTheTest::instance();
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        int in = ::open(inPath.c_str(), O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

AdminProcess::~AdminProcess() {
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
    if (m_terminal >= 0)
        ::close(m_terminal);
}

// What the tool wrote to the terminal; it has ended, so reading stops at the end of what
// is kept (EIO once no process holds the terminal).
std::string AdminProcess::terminalOutput() {
    std::string text;
    char buf[4096];
    ::fcntl(m_terminal, F_SETFL, O_NONBLOCK);
    for (ssize_t got; (got = ::read(m_terminal, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(got));
    return text;
}

ToolRun AdminProcess::wait() {
    ToolRun run;
    int status = 0;
    if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
    run.out = readFile(m_scratch.file("out"));
    run.err = m_terminal < 0 ? readFile(m_scratch.file("err")) : terminalOutput();
    ToolRunsOfTheTest::instance().keep(m_command, run);
    return run;
}

std::string toolRunsReport() {
    return ToolRunsOfTheTest::instance().report();
}

int pdfPages(const std::string& path) {
    const std::string pdf = readFile(path);
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pdf.starts_with("%PDF") ? pages : -1;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

} // namespace testsupport

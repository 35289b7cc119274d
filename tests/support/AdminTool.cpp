#include "AdminTool.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    args.insert(args.begin(), tool);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        int in = ::open(inPath.c_str(), O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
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
    return run;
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

#include "AdminTool.h"
#include "StartProcess.h"
#include "platform/Paths.h"
#include "platform/windows/Text.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <windows.h>

namespace testsupport {

namespace {

// As a shell shows a process that SIGKILL ended.
constexpr UINT kKilled = 128 + 9;

std::wstring nativePath(const std::string& path) {
    return platform::fileSystemPath(path).make_preferred().wstring();
}

// One argument as the C run-time and CommandLineToArgvW read it back: in quotes when it
// is empty or holds a blank or a quote; a quote escaped by a backslash, and the
// backslashes before a quote or before the closing quote doubled.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring text = L"\"";
    for (auto it = arg.begin();; ++it) {
        std::size_t backslashes = 0;
        for (; it != arg.end() && *it == L'\\'; ++it)
            ++backslashes;
        if (it == arg.end()) {
            text.append(backslashes * 2, L'\\');
            break;
        }
        text.append(*it == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        text.push_back(*it);
    }
    text.push_back(L'"');
    return text;
}

[[noreturn]] void failed(const std::string& what) {
    throw std::runtime_error(what + ": Windows error " + std::to_string(::GetLastError()));
}

// A file the child inherits as one of its standard handles.
HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(nativePath(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        failed("opening " + path);
    return file;
}

// Runs `commandLine` without a console and returns its exit code.
DWORD runHelper(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!startProcess([&] {
            return ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                    DETACHED_PROCESS, nullptr, nullptr, &startup, &started);
        }))
        failed("starting the console event helper");
    ::CloseHandle(started.hThread);
    DWORD code = 1;
    ::WaitForSingleObject(started.hProcess, INFINITE);
    ::GetExitCodeProcess(started.hProcess, &code);
    ::CloseHandle(started.hProcess);
    return code;
}

// Lines as a program here reads text: the tool writes its lines with CR LF, as Windows'
// C run-time does for text.
std::string asText(std::string bytes) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            bytes[kept++] = bytes[i];
    bytes.resize(kept);
    return bytes;
}

// WM_CLOSE to every top-level window of the process, as taskkill without /F sends it.
bool closeWindowsOf(DWORD process) {
    struct Search {
        DWORD process;
        bool found = false;
    } search{process};
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && ::PostMessageW(window, WM_CLOSE, 0, 0))
                s.found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

class AdminProcess::Running {
public:
    HANDLE process = nullptr;
    DWORD id = 0;
    ~Running() {
        if (process)
            ::CloseHandle(process);
    }
    bool ended(DWORD milliseconds) const {
        return ::WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
    }
};

int killedStatus() {
    return kKilled;
}

bool terminalsForStandardError() {
    // A console gives back what is on its screen, never the bytes written to it (and Wine's
    // renders no escape sequences at all).
    return false;
}

AdminProcess::AdminProcess(const std::string& tool, const std::string& folder,
                           std::vector<std::string> args, const std::string& input,
                           bool errTerminal)
    : m_running(std::make_unique<Running>()) {
    if (errTerminal)
        throw std::logic_error("no terminal for standard error here: ask "
                               "terminalsForStandardError() first");
    std::ofstream(platform::fileSystemPath(m_scratch.file("in")), std::ios::binary) << input;
    m_command = std::filesystem::path(tool).filename().string();
    std::wstring commandLine = L"\"" + nativePath(tool) + L"\"";
    for (const std::string& a : args) {
        m_command += " " + a;
        commandLine += L" " + quoted(platform::windows::widen(a));
    }
    HANDLE standard[3] = {
        inheritable(m_scratch.file("in"), GENERIC_READ, OPEN_EXISTING),
        inheritable(m_scratch.file("out"), GENERIC_WRITE, CREATE_ALWAYS),
        inheritable(m_scratch.file("err"), GENERIC_WRITE, CREATE_ALWAYS),
    };
    // Only these three are inherited, whatever else this process has open.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> listMemory(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size) ||
        !::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, standard,
                                     sizeof standard, nullptr, nullptr))
        failed("preparing the handles");
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = standard[0];
    startup.StartupInfo.hStdOutput = standard[1];
    startup.StartupInfo.hStdError = standard[2];
    startup.lpAttributeList = list;
    PROCESS_INFORMATION started{};
    // A console of its own without a window: a Ctrl+C sent there reaches the tool alone.
    const BOOL made = startProcess([&] {
        return ::CreateProcessW(nativePath(tool).c_str(), commandLine.data(), nullptr, nullptr,
                                TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                nativePath(folder).c_str(), &startup.StartupInfo, &started);
    });
    const DWORD error = ::GetLastError();
    ::DeleteProcThreadAttributeList(list);
    for (HANDLE h : standard)
        ::CloseHandle(h);
    if (!made) {
        ::SetLastError(error);
        failed("starting " + tool + " in " + folder);
    }
    ::CloseHandle(started.hThread);
    m_running->process = started.hProcess;
    m_running->id = started.dwProcessId;
}

AdminProcess::~AdminProcess() {
    m_running->ended(INFINITE);
}

bool AdminProcess::send(Request request) {
    if (m_running->ended(0))
        return false;
    switch (request) {
    case Request::Kill:
        return ::TerminateProcess(m_running->process, kKilled) != 0;
    case Request::Hangup:
        return false;
    case Request::CloseWindows:
        return closeWindowsOf(m_running->id);
    case Request::Interrupt:
    case Request::Terminate:
        break;
    }
    const std::wstring helper = nativePath(TALUPEX_CONSOLE_EVENT);
    return runHelper(L"\"" + helper + L"\" " + std::to_wstring(m_running->id) +
                     (request == Request::Interrupt ? L" c" : L" break")) == 0;
}

bool AdminProcess::endsWithin(std::chrono::milliseconds limit) {
    return m_running->ended(static_cast<DWORD>(limit.count()));
}

bool AdminProcess::holds(const std::string& path) const {
    if (m_running->ended(0))
        return false;
    // No call names another process's open files: a writer refused for sharing is the sign.
    const HANDLE file = ::CreateFileW(nativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

ToolRun AdminProcess::wait() {
    ToolRun run;
    DWORD code = 0;
    if (m_running->ended(INFINITE) && ::GetExitCodeProcess(m_running->process, &code))
        run.status = static_cast<int>(code);
    run.out = asText(detail::readWholeFile(m_scratch.file("out")));
    run.err = asText(detail::readWholeFile(m_scratch.file("err")));
    detail::keepRun(m_command, run);
    return run;
}

} // namespace testsupport

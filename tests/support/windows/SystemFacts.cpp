/*
 * Answers the same questions for Windows and for Wine, and prepares what the tests need there.
 * File access goes through a security descriptor built as SDDL text around this process's own SID,
 * and commands start through startProcess, which retries a start that Wine lost. Several answers
 * differ under Wine, where programs and paths of the Unix side can be reached through
 * TALUPEX_TEST_DRIVE.
 */
#include "SystemFacts.h"

#include "StartProcess.h"
#include "platform/Paths.h"
#include "platform/windows/Text.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace testsupport {

bool underWine() {
    // Wine's ntdll exports this function and Windows' own does not, so finding the name is enough
    // and it is not called.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::size_t openHandles() {
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return count;
}

bool writesThroughReadOnlyMode() {
    return false; // the read-only attribute binds every account
}

namespace {

// The SDDL conversion functions allocate their results with LocalAlloc, so LocalFree must release
// them, not delete.
struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreer>;

// This process's user, as SDDL writes a SID.
std::wstring me() {
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    // Asked twice: the first call has no buffer and just reports the size needed, the second fills
    // a buffer of that size.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string user(size, '\0');
    ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    wchar_t* text = nullptr;
    ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text);
    const LocalMemory held(text);
    return text ? std::wstring(text) : std::wstring();
}

// The file's access list replaced by a protected one: full access for this user, and
// `others` beside it.
void setAccessList(const std::string& path, const std::wstring& others) {
    // P protects the list from entries inherited from the folder; without it, others could keep
    // access that way. For openToOthers the text ends in "(A;;FR;;;WD)", after this user's own
    // entry.
    const std::wstring sddl = L"D:P(A;;FA;;;" + me() + L")" + others;
    PSECURITY_DESCRIPTOR made = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &made,
                                                           nullptr);
    const LocalMemory held(made);
    if (!made || !::SetFileSecurityW(platform::fileSystemPath(path).c_str(),
                                     DACL_SECURITY_INFORMATION, made))
        throw std::runtime_error("cannot set the access list of " + path);
}

} // namespace

void restrictToOwner(const std::string& path) {
    setAccessList(path, L"");
}

void openToOthers(const std::string& path) {
    setAccessList(path, L"(A;;FR;;;WD)"); // Everyone may read
}

std::string nativePath(const std::string& path) {
    return platform::utf8Path(platform::fileSystemPath(path).lexically_normal().make_preferred());
}

std::string environmentPath(const std::string& path) {
    // With a drive of "Z:", "/bin/true" becomes "Z:/bin/true"; a path without a leading slash is
    // returned as it is.
    return path.starts_with('/') ? TALUPEX_TEST_DRIVE + path : path;
}

bool runCommand(const std::string& command, const std::string& argument) {
    const std::wstring program =
        platform::fileSystemPath(environmentPath(command)).make_preferred().wstring();
    // CreateProcessW may write into its command line, so this has to be a modifiable string of our
    // own.
    std::wstring line = L"\"" + program + L"\" \"" + platform::windows::widen(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!startProcess([&] {
            return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                    nullptr, nullptr, &startup, &started);
        }))
        return false;
    ::CloseHandle(started.hThread);
    // Stays 1, a failure, if the exit code cannot be read.
    DWORD status = 1;
    ::WaitForSingleObject(started.hProcess, INFINITE);
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    // A program of the Unix side, which Wine runs without handing its status back.
    const bool unixProgram = command.starts_with('/') && *TALUPEX_TEST_DRIVE != '\0';
    // For such a program, true means that it started and ended, not that it succeeded.
    return status == 0 || unixProgram;
}

bool databaseFolderNameWorks(const std::string& name) {
    const std::wstring wide = platform::windows::widen(name);
    BOOL lossy = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a letter the code page lacks could turn into a similar one,
    // such as č into c, and lossy would stay false. The length -1 takes in the closing zero, so
    // even an empty name gives a count above 0.
    return ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0,
                                 nullptr, &lossy) > 0 &&
           !lossy;
}

void setEnvironment(const char* name, const char* value) {
    // The C run-time's copy for getenv, the system's for the processes started.
    ::_putenv_s(name, value ? value : "");
    ::SetEnvironmentVariableW(platform::windows::widen(name).c_str(),
                              value ? platform::windows::widen(value).c_str() : nullptr);
}

std::unique_ptr<FullDisk> FullDisk::at(std::uintmax_t /*bytes*/) {
    return nullptr; // no per-process limit of a file's size
}

namespace {

class NamedPipe : public SpecialFiles {
public:
    NamedPipe() {
        // Shared by the objects of this process: the first pipe's name ends in "-1", the next in
        // "-2", and the process id keeps apart test programs that run at once.
        static std::atomic<int> made{0};
        device = "NUL";
        pipe = "\\\\.\\pipe\\talupex-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
               std::to_string(++made);
        // Outbound from this end, so a client can open the pipe for reading but not for writing.
        m_pipe =
            ::CreateNamedPipeW(platform::windows::widen(pipe).c_str(), PIPE_ACCESS_OUTBOUND,
                               PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        if (m_pipe == INVALID_HANDLE_VALUE)
            throw std::runtime_error("no named pipe " + pipe);
    }
    ~NamedPipe() override { ::CloseHandle(m_pipe); }
    // A copy would close the same handle twice.
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

private:
    HANDLE m_pipe;
};

} // namespace

std::unique_ptr<SpecialFiles> SpecialFiles::in(const std::string& /*folder*/) {
    return std::make_unique<NamedPipe>();
}

} // namespace testsupport

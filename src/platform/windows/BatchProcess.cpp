/*
 * Writes a batch file, runs it through the command interpreter and deletes it, with the same UTF-8
 * path widened for each system call. No state is kept between the calls, so the caller sets the
 * order: write, run, remove. Writing and starting report failure by exceptions, while a command
 * that ran to its end comes back as a CommandEnd with its exit status.
 */
#include "platform/BatchProcess.h"

#include "platform/Errors.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Text.h"

#include <windows.h>

namespace platform::detail {

namespace {

using windows::widen;

// cmd.exe's status for a line whose program is not found.
constexpr DWORD kNotRecognized = 9009;

// Accepts a drive followed by a separator, or a path starting with two backslashes. "C:cmd.exe" is
// refused because it depends on the drive's current directory, and "\cmd.exe" because it depends
// on the current drive.
bool isAbsolute(std::wstring_view path) {
    return (path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.starts_with(L"\\\\");
}

// The command interpreter by its full path, never looked for in the current directory or
// on the search path.
std::wstring commandInterpreter() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = ::GetEnvironmentVariableW(L"ComSpec", path.data(), static_cast<DWORD>(path.size()));
    // When the buffer is too short the call returns the size it needs, terminator included, so the
    // second call fits unless the value grew in between.
    if (n >= path.size()) {
        path.resize(n);
        n = ::GetEnvironmentVariableW(L"ComSpec", path.data(), static_cast<DWORD>(path.size()));
    }
    // An unset variable gives 0 and a value that still does not fit gives n >= size. Both leave
    // the path empty, isAbsolute refuses it, and the system directory is used instead.
    path.resize(n < path.size() ? n : 0);
    if (isAbsolute(path))
        return path;
    path.assign(MAX_PATH, L'\0');
    n = ::GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    path.resize(n < path.size() ? n : 0);
    return path + L"\\cmd.exe";
}

} // namespace

void writeBatchFile(const std::string& path, std::string_view content) {
    // The link itself is opened, never what it points to, and then refused.
    const windows::Handle file(
        ::CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        throw fileError("otvaranje za upis", path, windowsErrorText(::GetLastError()));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info))
        throw fileError("otvaranje za upis", path, windowsErrorText(::GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        throw fileError("otvaranje za upis", path, "na tom mestu je veza ka drugoj datoteci");
    // The file pointer is still at 0, so this empties an older file. OPEN_ALWAYS left its content
    // alone until the link check had passed.
    if (!::SetEndOfFile(file.get()))
        throw fileError("upis", path, windowsErrorText(::GetLastError()));
    while (!content.empty()) {
        DWORD written = 0;
        if (!::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                         nullptr))
            throw fileError("upis", path, windowsErrorText(::GetLastError()));
        // A short write is continued on the next turn with the rest, but a write of nothing would
        // repeat forever, so it is reported as a full disk.
        if (written == 0)
            throw fileError("upis", path, windowsErrorText(ERROR_DISK_FULL));
        content.remove_prefix(written);
    }
}

CommandEnd runBatchFile(const std::string& path) {
    // For C:\a b\x.cmd the command line ends in /s /c ""C:\a b\x.cmd"", of which cmd.exe runs
    // "C:\a b\x.cmd".
    const std::wstring interpreter = commandInterpreter();
    // /s takes off the outer quotes only: the inner ones keep a path with spaces, "&" or
    // parentheses whole.
    std::wstring commandLine = L"\"" + interpreter + L"\" /s /c \"\"" + widen(path) + L"\"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // CreateProcessW may change the command line in place, so it is given a writable buffer. The
    // child inherits no handles and starts in the caller's current directory.
    if (!::CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started))
        throw ProcessError("Nije moguće pokrenuti " + pathForMessage(path) + ": " +
                           windowsErrorText(::GetLastError()));
    // Both handles belong to the caller of CreateProcessW; owning them here closes them on the
    // throwing path too.
    const windows::Handle process(started.hProcess);
    const windows::Handle thread(started.hThread);
    DWORD status = 0;
    if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.get(), &status))
        throw ProcessError("Nije moguće sačekati kraj naredbe iz " + pathForMessage(path) + ": " +
                           windowsErrorText(::GetLastError()));
    if (status == kNotRecognized)
        return {CommandEnd::Kind::NotFound, status};
    return {CommandEnd::Kind::Exited, status};
}

// The result is dropped: a file that is already gone or cannot be deleted is no error here.
void removeBatchFile(const std::string& path) noexcept {
    (void)::DeleteFileW(widen(path).c_str());
}

} // namespace platform::detail

#include "platform/AtomicFile.h"

#include "platform/Errors.h"
#include "platform/TemporaryNames.h"
#include "platform/windows/Handle.h"
#include "platform/windows/Text.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace platform {

namespace {

using windows::narrow;
using windows::widen;

constexpr int kCreateAttempts = 100;

long long secondsBetween(const FILETIME& earlier, const FILETIME& later) {
    const auto ticks = [](const FILETIME& t) {
        return static_cast<long long>(static_cast<unsigned long long>(t.dwHighDateTime) << 32 |
                                      t.dwLowDateTime);
    };
    return (ticks(later) - ticks(earlier)) / 10'000'000; // ticks of 100 ns
}

// Removes the stale temporary files of earlier writers of `target` that were killed. A
// live writer holds its file open without sharing its deletion, so its file stays
// whatever its age. Best effort: whatever cannot be read or removed stays.
void removeStaleTemporaries(const std::string& target) noexcept {
    const auto [folder, prefix] = detail::temporaryPattern(target);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(widen(folder + prefix + "*").c_str(), FindExInfoBasic,
                                             &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !detail::isTemporaryOf(narrow(found.cFileName), prefix) ||
            secondsBetween(found.ftLastWriteTime, now) <= detail::kStaleAfterSeconds)
            continue;
        (void)::DeleteFileW((widen(folder) + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// ERROR_SHARING_VIOLATION when another program holds the file open without letting it be
// deleted (so it cannot be replaced either), else 0.
DWORD heldByAnother(const std::wstring& path) {
    const windows::Handle probe(::CreateFileW(
        path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return !probe && ::GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : 0;
}

} // namespace

void AtomicFile::createTemporary() {
    const std::wstring target = widen(m_target);
    // What could not be replaced is refused before anything is written: a folder in the
    // way, a file marked read-only, or one another program keeps from being replaced. A
    // link is replaced whatever it points to.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            fail("otvaranje za upis", systemErrorText(EISDIR));
        if (attributes & FILE_ATTRIBUTE_READONLY)
            fail("otvaranje za upis", windowsErrorText(ERROR_ACCESS_DENIED));
        if (const DWORD held = heldByAnother(target))
            fail("otvaranje za upis", windowsErrorText(held));
    }
    removeStaleTemporaries(m_target);
    for (int attempt = 0; m_file == kNoHandle; ++attempt) {
        m_temporary = detail::temporaryName(m_target);
        const HANDLE file = ::CreateFileW(widen(m_temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_file = file;
            break;
        }
        const DWORD error = ::GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
            attempt + 1 == kCreateAttempts) {
            m_temporary.clear();
            fail("stvaranje privremene datoteke", windowsErrorText(error));
        }
    }
}

void AtomicFile::discard() noexcept {
    if (m_file != kNoHandle)
        ::CloseHandle(m_file); // an error path: the caller already has the error
    m_file = kNoHandle;
    if (!m_temporary.empty())
        (void)::DeleteFileW(widen(m_temporary).c_str());
    m_temporary.clear();
}

void AtomicFile::writeOut(std::string_view bytes) {
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(m_file, bytes.data(),
                         static_cast<DWORD>(std::min(bytes.size(), kLargestWrite)), &written,
                         nullptr))
            fail("upis", windowsErrorText(::GetLastError()));
        if (written == 0)
            fail("upis", windowsErrorText(ERROR_DISK_FULL));
        bytes.remove_prefix(written);
    }
}

void AtomicFile::replaceTarget() {
    if (!::FlushFileBuffers(m_file))
        fail("upis", windowsErrorText(::GetLastError()));
    const HANDLE file = m_file;
    m_file = kNoHandle;
    if (!::CloseHandle(file))
        fail("upis", windowsErrorText(::GetLastError()));
    const std::wstring target = widen(m_target);
    // A file can take the place of a file or of a link to one, not of a folder's link (a
    // junction): that link goes first, what it points to stays untouched.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !::RemoveDirectoryW(target.c_str()))
        fail("zamena", windowsErrorText(::GetLastError()));
    if (!::MoveFileExW(widen(m_temporary).c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = ::GetLastError();
        // Windows says "access denied" for a file another program holds open.
        if (error == ERROR_ACCESS_DENIED && heldByAnother(target))
            error = ERROR_SHARING_VIOLATION;
        fail("zamena", windowsErrorText(error));
    }
    m_temporary.clear();
}

} // namespace platform

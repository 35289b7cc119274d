/*
 * Keeps bytes in a temporary file that is written and read at given offsets. The constructor makes
 * the file under a random name and the object owns its handle until the destructor closes it,
 * which also deletes the file. Transfers pass their own position, so they do not rely on where an
 * earlier one ended.
 */
#include "platform/SpillFile.h"

#include "platform/Errors.h"
#include "platform/TemporaryNames.h"
#include "platform/windows/Text.h"

#include <algorithm>
#include <windows.h>

namespace platform {

namespace {

constexpr int kCreateAttempts = 100;
// 1 GiB for one call keeps the size within a DWORD; 2.5 GiB goes out as at least three calls.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

// Splits the offset into its two 32-bit halves: 5 GiB (0x140000000) gives Offset 0x40000000 and
// OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

} // namespace

SpillFile::SpillFile(const std::string& folder) {
    for (int attempt = 0;; ++attempt) {
        const std::string name = folder + "\\talupex-strane-" + detail::randomLetters(12);
        // Shared with nobody; the system keeps it in memory while it can and removes it
        // at the close, whoever closes it (the end of the process included).
        const HANDLE file = ::CreateFileW(
            windows::widen(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_file = file;
            return;
        }
        const DWORD error = ::GetLastError();
        // Only a name that is taken is worth another try with new letters. Any other error is
        // thrown at once, and so is a collision on the hundredth attempt.
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
            attempt + 1 == kCreateAttempts)
            throw IoError(windowsErrorText(error));
    }
}

SpillFile::~SpillFile() {
    ::CloseHandle(m_file);
}

void SpillFile::writeAt(std::uint64_t offset, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        OVERLAPPED position = at(offset + done);
        DWORD n = 0;
        if (!::WriteFile(m_file, data + done,
                         static_cast<DWORD>(std::min(size - done, kLargestTransfer)), &n,
                         &position))
            throw IoError(windowsErrorText(::GetLastError()));
        // Without this check a write that succeeds but takes nothing would keep the loop going
        // forever.
        if (n == 0)
            throw IoError(windowsErrorText(ERROR_DISK_FULL));
        done += n;
    }
}

// Fills the whole of `data` or throws; short reads are continued from where they stopped.
void SpillFile::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    for (std::size_t done = 0; done < size;) {
        OVERLAPPED position = at(offset + done);
        DWORD n = 0;
        // Reading at or past the end fails with ERROR_HANDLE_EOF. It is let through with n at 0,
        // so the check below reports the file as too short.
        if (!::ReadFile(m_file, data + done,
                        static_cast<DWORD>(std::min(size - done, kLargestTransfer)), &n,
                        &position) &&
            ::GetLastError() != ERROR_HANDLE_EOF)
            throw IoError(windowsErrorText(::GetLastError()));
        if (n == 0)
            throw IoError(kShorter);
        done += n;
    }
}

} // namespace platform

/*
 * Turns a system error number into a short Serbian text for the program's messages. Codes with a
 * known meaning get a fixed text, several codes sharing one where the user would see no
 * difference, and the rest fall back on the system's own text with the number added. The texts
 * have no capital or full stop because callers put them after a path and a colon.
 */
#include "platform/Errors.h"
#include "platform/windows/Text.h"

#include <windows.h>

namespace platform {

namespace {

// Not among MinGW's names.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The system's own text, in the language of its installation.
std::string formattedMessage(DWORD error) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, hence the address passed as a pointer and the LocalFree
    // below. Inserts such as %1 are left as they stand, since there are no arguments to fill them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // On failure the buffer stays null and the length 0, which gives an empty text.
    std::wstring text(buffer ? buffer : L"", length);
    ::LocalFree(buffer);
    // System messages end in a full stop and a line break: "Abc.\r\n" for error 1234 becomes "Abc
    // (greška sistema 1234)".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    const std::string code = "greška sistema " + std::to_string(error);
    return text.empty() ? code : windows::narrow(text) + " (" + code + ")";
}

} // namespace

std::string windowsErrorText(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "ne postoji";
    case ERROR_PATH_NOT_FOUND:
        return "folder na toj putanji ne postoji";
    case ERROR_ACCESS_DENIED:
        return "nema prava pristupa";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return "koristi je drugi program";
    // Callers also pass ERROR_DISK_FULL themselves when a write succeeds with zero bytes.
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "na disku nema mesta";
    case kDiskQuotaExceeded:
        return "prekoračena je kvota diska";
    case ERROR_FILE_TOO_LARGE:
        return "datoteka je veća nego što sistem dozvoljava";
    case ERROR_WRITE_PROTECT:
        return "disk je samo za čitanje";
    case ERROR_DIRECTORY:
        return "deo putanje nije folder";
    // Which of the two arrives depends on the call that found the name taken.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "već postoji";
    case ERROR_FILENAME_EXCED_RANGE:
        return "putanja je duža nego što sistem dozvoljava";
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return "ime sadrži znak koji sistem ne dozvoljava";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "previše veza u putanji";
    case ERROR_NOT_READY:
        return "disk nije spreman";
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
        return "mrežna putanja nije dostupna";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
        return "greška pri čitanju ili upisu na disk";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "nema dovoljno memorije";
    // LoadLibraryExW gives this code both for the library itself and for one it depends on, so the
    // text names both.
    case ERROR_MOD_NOT_FOUND:
        return "ona ili neka biblioteka koja joj treba nije pronađena";
    case ERROR_BAD_EXE_FORMAT:
        return "nije napravljena za 64-bitni Windows";
    default:
        return formattedMessage(error);
    }
}

} // namespace platform

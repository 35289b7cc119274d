/*
 * Turns error codes and paths into Serbian message text. errorCodeText picks the translation by
 * the code's category, and fileError joins an operation, a shortened path and a reason into an
 * IoError.
 */
#include "platform/Errors.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string systemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "ne postoji";
    case EACCES:
    case EPERM:
        return "nema prava pristupa";
    case ENOSPC:
        return "na disku nema mesta";
#ifdef EDQUOT
    // Some constants are not defined on every system, hence the guards around their cases.
    case EDQUOT:
        return "prekoračena je kvota diska";
#endif
    case EFBIG:
        return "datoteka je veća nego što sistem dozvoljava";
    case EROFS:
        return "disk je samo za čitanje";
    case EISDIR:
        return "na tom mestu je folder";
    case ENOTDIR:
        return "deo putanje nije folder";
    case EEXIST:
        return "već postoji";
    case ENAMETOOLONG:
        return "putanja je duža nego što sistem dozvoljava";
#ifdef ELOOP
    case ELOOP:
        return "previše veza u putanji";
#endif
    case EIO:
        return "greška pri čitanju ili upisu na disk";
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return "koristi je drugi program";
    default:
        return std::strerror(error);
    }
}

// Equal numbers mean different errors in different categories, so the category is tested first.
// Generic codes are errno values; system codes are errno values on POSIX but Windows' own numbers
// there.
std::string errorCodeText(const std::error_code& code) {
    if (code.category() == std::generic_category())
        return systemErrorText(code.value());
    if (code.category() == std::system_category()) {
#ifdef _WIN32
        return windowsErrorText(static_cast<unsigned long>(code.value()));
#else
        return systemErrorText(code.value());
#endif
    }
    return code.message();
}

// Up to 180 bytes the path is returned whole; at 181 it becomes at most 60 bytes from each end.
std::string pathForMessage(std::string_view path) {
    constexpr std::size_t kShown = 60; // bytes of each end
    if (path.size() <= 3 * kShown)
        return std::string(path);
    // Cut on character boundaries: never inside a UTF-8 sequence.
    std::size_t head = kShown;
    // Steps back while the first byte left out is a continuation byte, so a character split by the
    // cut is dropped whole; the tail steps forward for the same reason.
    while (head > 0 && (static_cast<unsigned char>(path[head]) & 0xC0) == 0x80)
        --head;
    std::size_t tail = path.size() - kShown;
    while (tail < path.size() && (static_cast<unsigned char>(path[tail]) & 0xC0) == 0x80)
        ++tail;
    return std::string(path.substr(0, head)) + "…" + std::string(path.substr(tail));
}

// Returns the error without throwing it, so the caller can clean up first and throw itself.
IoError fileError(std::string_view what, std::string_view path, std::string_view reason) {
    return IoError("Greška pri radu sa datotekom (" + std::string(what) +
                   "): " + pathForMessage(path) + ": " + std::string(reason));
}

} // namespace platform

#include "platform/InputFile.h"

#include "platform/Errors.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// ": reason" for the call that just failed, when the library left one in errno.
std::string reasonOf(int error) {
    return error != 0 ? ": " + systemErrorText(error) : std::string();
}

} // namespace

InputFile::InputFile(std::string_view path) : m_path(path) {
    const std::filesystem::path file = fileSystemPath(path);
    // Asked of the system before opening: opening a pipe for reading waits for a writer,
    // and on Windows the standard library takes a device or a pipe for a missing file.
    std::error_code ec;
    switch (pathKind(path)) {
    case PathKind::RegularFile:
        break;
    case PathKind::Missing:
        throw IoError(pathForMessage(m_path) + " se ne može otvoriti: " + systemErrorText(ENOENT));
    case PathKind::Unknown:
        static_cast<void>(std::filesystem::status(file, ec)); // for its reason
        throw IoError(pathForMessage(m_path) + " se ne može otvoriti" +
                      (ec ? ": " + errorCodeText(ec) : std::string()));
    case PathKind::Folder:
    case PathKind::Other:
        throw IoError(pathForMessage(m_path) + " nije obična datoteka");
    }
    errno = 0;
    m_in.open(file, std::ios::binary);
    if (!m_in)
        throw IoError(pathForMessage(m_path) + " se ne može otvoriti" + reasonOf(errno));
    m_size = std::filesystem::file_size(file, ec);
    if (ec)
        m_size = 0; // read as it comes
}

std::size_t InputFile::read(char* out, std::size_t size) {
    errno = 0;
    m_in.read(out, static_cast<std::streamsize>(size));
    if (m_in.bad())
        throw IoError(pathForMessage(m_path) + " se ne može pročitati" + reasonOf(errno));
    return static_cast<std::size_t>(m_in.gcount());
}

void InputFile::readAll(std::size_t maxBytes, const std::string& tooLarge, const Resize& resize) {
    // A reported size above the limit is refused unread. Else the reported size and one byte
    // more are asked for, in pieces when the file goes on: the byte past the limit tells a
    // file that grew, or lied about its size.
    if (m_size > maxBytes)
        throw IoError(tooLarge);
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::size_t have = 0;
    std::size_t want = static_cast<std::size_t>(m_size) + 1;
    for (;;) {
        char* bytes = resize(want);
        have += read(bytes + have, want - have);
        if (have < want)
            break;
        if (have > maxBytes)
            throw IoError(tooLarge);
        want = std::min(maxBytes + 1, have + kPiece);
    }
    resize(have);
}

std::string readInputFile(std::string_view path, std::size_t maxBytes,
                          const std::string& tooLarge) {
    InputFile file(path);
    std::string bytes;
    file.readAll(maxBytes, tooLarge, [&bytes](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    return bytes;
}

} // namespace platform

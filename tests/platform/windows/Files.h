#pragma once
// Files for the Windows tests, through the wide-character API so that names in Serbian and
// Cyrillic go in and out intact.

#include "ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <windows.h>

namespace testsupport {

inline std::wstring wide(const std::string& utf8) {
    return utf8Path(utf8).wstring();
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(utf8Path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(utf8Path(path), std::ios::binary) << bytes;
}

inline std::set<std::string> entries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(utf8Text(entry.path().filename()));
    return names;
}

// Sets the file's last write time `seconds` back.
inline void age(const std::string& path, int seconds) {
    const HANDLE file =
        ::CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= static_cast<ULONGLONG>(seconds) * 10'000'000;
    const FILETIME then{t.LowPart, t.HighPart};
    ::SetFileTime(file, nullptr, nullptr, &then);
    ::CloseHandle(file);
}

inline bool isLink(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link at `link` to `target`; false where the system does not let this user make one
// (or, as Wine 8, says it made one and did not).
inline bool makeLink(const std::string& link, const std::string& target, bool folder) {
    const DWORD flags =
        (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    return ::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(), flags) && isLink(link);
}

// The file open in another program's way: reading, sharing reading only.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : m_file(::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr)) {}
    ~HeldOpen() {
        if (m_file != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_file);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool open() const { return m_file != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_file;
};

} // namespace testsupport

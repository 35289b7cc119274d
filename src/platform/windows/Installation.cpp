/*
 * Finds the installed Firebird client library and the folder of the running program. The library's
 * path is built from the folder in the registry and is returned once a file is seen there; one
 * public function reports its absence as an empty optional, the other as an exception. Paths stay
 * UTF-16 inside and are narrowed to UTF-8 on the way out.
 */
#include "platform/Installation.h"

#include "platform/windows/Text.h"

#include <stdexcept>
#include <windows.h>

namespace platform {

namespace {

using windows::narrow;
using windows::widen;

// A path that cannot be queried counts as no file, whatever the reason, and so does a folder.
bool isFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring withSeparator(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder;
}

// The folder Firebird's installer registered for its default instance.
std::wstring firebirdFolder() {
    const wchar_t* key = L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances";
    DWORD bytes = 0;
    // The first call asks for the size alone, in bytes. A missing key or a value that is not a
    // plain string ends the search with an empty folder.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, L"DefaultInstance", RRF_RT_REG_SZ, nullptr, nullptr,
                       &bytes) != ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    std::wstring folder(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key, L"DefaultInstance", RRF_RT_REG_SZ, nullptr,
                       folder.data(), &bytes) != ERROR_SUCCESS)
        return {};
    // The size counts the terminating null as well. It has to go, or the file name added later
    // would stand behind it and the system would not see it.
    folder.resize(bytes / sizeof(wchar_t));
    while (!folder.empty() && folder.back() == L'\0')
        folder.pop_back();
    return folder;
}

std::wstring executableFolderWide() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A path that was cut short returns the full buffer size, so n == size means try again
        // with double the room: 260, 520, 1040 and so on.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The separator is left off: "D:\Program\a.exe" gives "D:\Program".
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

} // namespace

std::optional<std::string> systemClientLibrary() {
    const std::wstring folder = firebirdFolder();
    if (folder.empty())
        return std::nullopt;
    const std::wstring library = withSeparator(folder) + L"fbclient.dll";
    if (!isFile(library))
        return std::nullopt;
    return narrow(library);
}

std::string requireSystemClientLibrary() {
    if (std::optional<std::string> path = systemClientLibrary())
        return *path;
    throw std::runtime_error("Firebird klijentska biblioteka (fbclient.dll) nije "
                             "instalirana. Instalirajte Firebird 3 za 64-bitni Windows.");
}

std::string executableFolder() {
    return narrow(executableFolderWide());
}

InstallMethod installMethod() {
    return InstallMethod::RunInstallers;
}

} // namespace platform

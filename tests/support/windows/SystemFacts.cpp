#include "SystemFacts.h"

#include "platform/Paths.h"

#include <memory>
#include <stdexcept>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

namespace testsupport {

bool underWine() {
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

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreer>;

// This process's user, as SDDL writes a SID.
std::wstring me() {
    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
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

std::unique_ptr<FullDisk> FullDisk::at(std::uintmax_t /*bytes*/) {
    return nullptr; // no per-process limit of a file's size
}

} // namespace testsupport

#include "platform/FileAccess.h"

#include "platform/windows/FileAccess.h"
#include "platform/windows/Text.h"

#include <memory>
// After windows.h, which it needs.
#include <aclapi.h>

namespace platform {

namespace windows {

namespace {

// Reading the contents, or what lets its holder grant itself that.
constexpr ACCESS_MASK kReadRights =
    FILE_READ_DATA | GENERIC_READ | GENERIC_ALL | MAXIMUM_ALLOWED | WRITE_DAC | WRITE_OWNER;

// The owner, and the accounts that can read every file whatever the list says.
bool mayRead(PSID sid, PSID owner) {
    return ::EqualSid(sid, owner) || ::IsWellKnownSid(sid, WinCreatorOwnerRightsSid) ||
           ::IsWellKnownSid(sid, WinLocalSystemSid) ||
           ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

} // namespace

bool onlyOwnerMayRead(PSECURITY_DESCRIPTOR descriptor) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    BOOL present = FALSE;
    PACL list = nullptr;
    if (!::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || owner == nullptr ||
        !::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted))
        return false;
    // No list at all lets everyone in.
    if (!present || list == nullptr)
        return false;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(list, i, &entry))
            return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Inherited entries count as the file's own; those only for a folder's children do not.
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        switch (header->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: { // the same layout, conditions after the SID
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
            if ((allowed->Mask & kReadRights) != 0 && !mayRead(&allowed->SidStart, owner))
                return false;
            break;
        }
        case ACCESS_DENIED_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE:
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
            // A denial never outweighs a grant here: which one wins depends on their order
            // and on who belongs to which group, so a grant to another refuses anyway.
            break;
        default:
            // A grant of another kind (object, compound) is not read: taken as one to others.
            return false;
        }
    }
    return true;
}

} // namespace windows

namespace {

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

} // namespace

bool onlyOwnerCanRead(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(windows::widen(path).c_str(), SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, LocalFreer> held(descriptor);
    return windows::onlyOwnerMayRead(descriptor);
}

// cmd's, as %USERNAME% says: the file's own entries only, and the user's full control.
std::string ownerOnlyInstruction(std::string_view fileName) {
    return "u komandnoj liniji cmd: icacls " + std::string(fileName) +
           " /inheritance:r /grant:r %USERNAME%:F";
}

} // namespace platform

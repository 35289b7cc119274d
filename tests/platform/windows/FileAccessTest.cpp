#include "platform/FileAccess.h"

#include "Files.h"
#include "platform/windows/FileAccess.h"

#include <gtest/gtest.h>
#include <memory>
#include <sddl.h>

using namespace testsupport;

namespace {

struct LocalFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalFreer>;

// A descriptor from SDDL, or null.
LocalMemory descriptor(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR made = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &made,
                                                           nullptr);
    return LocalMemory(made);
}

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
    return text;
}

// The file's access list replaced by the one in `sddl`, as it is.
bool setAccessList(const std::string& path, const std::wstring& sddl) {
    const LocalMemory made = descriptor(sddl);
    return made && ::SetFileSecurityW(wide(path).c_str(), DACL_SECURITY_INFORMATION, made.get());
}

} // namespace

// The rule on access lists of every kind, as descriptors in memory: Wine's file system
// keeps of a file's list only what the Unix mode can say.
TEST(FileAccess, OnlyTheOwnerAndTheSystemsOwnAccountsMayRead) {
    const std::wstring owner = L"O:S-1-5-21-1-2-3-1001D:";
    const std::wstring mine = L"(A;;FA;;;S-1-5-21-1-2-3-1001)";
    const struct {
        std::wstring list;
        bool onlyOwner;
    } cases[] = {
        {L"P" + mine, true},
        // A file in the user's own folder inherits these.
        {L"AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;S-1-5-21-1-2-3-1001)", true},
        {L"P(A;;FA;;;OW)", true},
        {L"P" + mine + L"(A;;FW;;;BU)(A;;FX;;;WD)", true}, // writing or running is not reading
        {L"P" + mine + L"(D;;FA;;;BU)", true},
        {L"P" + mine + L"(A;OICIIO;FR;;;WD)", true},              // for a folder's children only
        {L"P" + mine + L"(A;;FR;;;WD)", false},                   // Everyone
        {L"P" + mine + L"(A;;0x1200a9;;;BU)", false},             // Users
        {L"AI" + mine + L"(A;ID;0x1200a9;;;BU)", false},          // inherited from a shared folder
        {L"P" + mine + L"(A;;0x1;;;S-1-5-21-1-2-3-1002)", false}, // another user, read data
        {L"P" + mine + L"(A;;GR;;;AU)", false},
        {L"P" + mine + L"(A;;GA;;;S-1-5-21-1-2-3-1002)", false},
        {L"P" + mine + L"(A;;0x2000000;;;WD)", false},           // the most it may ask for
        {L"P" + mine + L"(A;;WD;;;S-1-5-21-1-2-3-1002)", false}, // may change the list
        {L"P" + mine + L"(A;;WO;;;S-1-5-21-1-2-3-1002)", false}, // may take the file
        {L"P" + mine + L"(D;;FR;;;WD)(A;;FR;;;WD)", false},
        {L"P(A;;FA;;;S-1-5-21-1-2-3-1002)", false},
    };
    for (const auto& c : cases) {
        const LocalMemory made = descriptor(owner + c.list);
        ASSERT_TRUE(made) << c.list;
        EXPECT_EQ(platform::windows::onlyOwnerMayRead(made.get()), c.onlyOwner) << c.list;
    }
    const LocalMemory ownerless = descriptor(L"D:P(A;;FA;;;SY)");
    ASSERT_TRUE(ownerless);
    EXPECT_FALSE(platform::windows::onlyOwnerMayRead(ownerless.get()));
    // No list at all: everyone may.
    PSID sid = nullptr;
    ASSERT_TRUE(::ConvertStringSidToSidW(L"S-1-5-21-1-2-3-1001", &sid));
    const LocalMemory heldSid(sid);
    SECURITY_DESCRIPTOR open{};
    ASSERT_TRUE(::InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION) &&
                ::SetSecurityDescriptorOwner(&open, sid, FALSE) &&
                ::SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
    EXPECT_FALSE(platform::windows::onlyOwnerMayRead(&open));
}

// A real file, in a folder named in Serbian, with the lists Wine keeps: the owner's alone,
// and one that lets Everyone read.
TEST(FileAccess, AFilesOwnAccessListDecides) {
    ScratchFolder dir("Računi Šabac");
    const std::string file = dir.file("connection.ini");
    writeFile(file, "Password=x\n");
    ASSERT_TRUE(setAccessList(file, L"D:P(A;;FA;;;" + me() + L")"));
    EXPECT_TRUE(platform::onlyOwnerCanRead(file));
    ASSERT_TRUE(setAccessList(file, L"D:P(A;;FA;;;" + me() + L")(A;;FR;;;WD)"));
    EXPECT_FALSE(platform::onlyOwnerCanRead(file));
    EXPECT_FALSE(platform::onlyOwnerCanRead(dir.file("nema.ini")));
    EXPECT_EQ(platform::ownerOnlyInstruction("connection.ini"),
              "u komandnoj liniji cmd: icacls connection.ini /inheritance:r /grant:r "
              "%USERNAME%:F");
}

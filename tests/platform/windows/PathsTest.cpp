#include "platform/Paths.h"

#include "Files.h"

#include <gtest/gtest.h>

using namespace testsupport;

// The current directory comes in UTF-8 whatever the folder's name, and a name is joined
// with a backslash; at a drive's root the separator doubles, as it always did.
TEST(Paths, TheCurrentDirectoryInUtf8AndNamesJoinedToIt) {
    for (const char* label : {"Računi Šabac", "Рачуни"}) {
        ScratchFolder dir(label);
        InFolder cwd(dir.path());
        const std::string current = platform::currentDirectory();
        EXPECT_EQ(utf8Path(current), std::filesystem::current_path()) << current;
        EXPECT_NE(current.find(std::string("\\") + label + "-"), std::string::npos) << current;
        EXPECT_EQ(platform::inCurrentDirectory("a.bat"), current + "\\a.bat");
    }
    std::wstring drive(MAX_PATH, L'\0');
    drive.resize(::GetSystemDirectoryW(drive.data(), MAX_PATH));
    drive.resize(3); // "C:\"
    InFolder root{std::filesystem::path(drive)};
    const std::string letter(1, static_cast<char>(drive[0]));
    EXPECT_EQ(platform::currentDirectory(), letter + ":\\");
    EXPECT_EQ(platform::inCurrentDirectory("fbclient.dll"), letter + ":\\\\fbclient.dll");
}

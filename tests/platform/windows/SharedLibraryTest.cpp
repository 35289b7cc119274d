/*
 * Copies a system DLL into a scratch folder and asks platform::loadLibrarySymbol for symbols from
 * it and from libraries that do not exist, checking the returned pointer and the text left in the
 * string passed as the last argument.
 */
#include "platform/SharedLibrary.h"

#include "Files.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(SharedLibrary, LoadsByFullPathFromAFolderNamedInSerbian) {
    ScratchFolder dir("Računi Šabac");
    std::wstring system(MAX_PATH, L'\0');
    // The call returns the length without the closing null, so the resize cuts the buffer down to
    // the path and the file name can be appended.
    system.resize(::GetSystemDirectoryW(system.data(), MAX_PATH));
    const std::string copy = dir.file("verzija.dll");
    ASSERT_TRUE(::CopyFileW((system + L"\\version.dll").c_str(), wide(copy).c_str(), TRUE));
    std::string why;
    EXPECT_NE(platform::loadLibrarySymbol(copy, "GetFileVersionInfoW", why), nullptr) << why;
    EXPECT_EQ(platform::loadLibrarySymbol(copy, "fb_get_master_interface", why), nullptr);
    EXPECT_EQ(why, "nema fb_get_master_interface");
}

// A library that is not there, by its full path or by a name in the current directory.
TEST(SharedLibrary, AMissingLibrarySaysWhyInSerbian) {
    ScratchFolder dir;
    InFolder cwd(dir.path());
    for (const std::string& path : {dir.file("fbclient.dll"), std::string("fbclient.dll")}) {
        std::string why;
        EXPECT_EQ(platform::loadLibrarySymbol(path, "fb_get_master_interface", why), nullptr);
        EXPECT_EQ(why, "ona ili neka biblioteka koja joj treba nije pronađena") << path;
    }
}

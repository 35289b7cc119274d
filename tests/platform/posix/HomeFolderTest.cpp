/*
 * Points HOME at a scratch folder, puts something different in the way of its TALUPEX folder for
 * each case, and checks that enterHomeWorkingFolder either enters the folder or throws with the
 * expected reason.
 */
#include "platform/HomeFolder.h"

#include "TempDatabase.h"
#include "platform/Errors.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

// The menu's start: the folder TALUPEX in the home folder, made on first use, or a reason.
TEST(HomeFolder, IsMadeOnFirstUseOrSaysWhyNot) {
    testsupport::TempDir home;
    const std::string saved = fs::current_path().string();
    const char* oldHome = std::getenv("HOME");
    // Copied because the setenv calls below may invalidate the pointer from getenv.
    const std::string keptHome = oldHome != nullptr ? oldHome : "";
    const struct {
        const char* what;
        void (*prepare)(const std::string& folder);
        const char* says; // empty: entered
    } cases[] = {
        {"new", [](const std::string&) {}, ""},
        {"already there", [](const std::string& f) { fs::create_directory(f); }, ""},
        {"a file in the way", [](const std::string& f) { std::ofstream(f) << "x"; },
         "stoji datoteka"},
        {"a dangling link", [](const std::string& f) { fs::create_symlink(f + "-nema", f); },
         "veza koja ne vodi ni do čega"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = home.file("TALUPEX");
        // Clears what the previous case left; a link is removed itself and not followed.
        fs::remove_all(folder);
        c.prepare(folder);
        ::setenv("HOME", home.path().c_str(), 1);
        try {
            platform::enterHomeWorkingFolder();
            // Reached when nothing was thrown, so this fails for a case that expects a reason.
            EXPECT_STREQ(c.says, "");
            EXPECT_EQ(fs::current_path(), fs::path(folder));
        } catch (const platform::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Needed beside the search above, since an empty text is found in every message.
            EXPECT_NE(std::string(c.says), "");
        }
        // Steps out of the folder before the next round removes it.
        fs::current_path(saved);
    }
    ::setenv("HOME", "", 1);
    EXPECT_THROW(platform::enterHomeWorkingFolder(), platform::IoError);
    ::setenv("HOME", keptHome.c_str(), 1);
}

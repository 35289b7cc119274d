/*
 * Checks on Windows that platform::AtomicFile replaces its target at commit and otherwise leaves
 * it alone. The fixture writes a file of known text into a scratch folder; the tests then write,
 * hold files open, or place links and leftovers around it, and compare contents and listings.
 * Files that another handle holds open matter most here, because Windows refuses to replace or
 * delete them unless that handle shares deletion.
 */
#include "platform/AtomicFile.h"

#include "Files.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override { writeFile(target, old); }
    // Declared before the target, whose initialiser uses it. The label puts a space and non-ASCII
    // letters into every path of these tests.
    ScratchFolder dir{"Računi Šabac"};
    std::string target = dir.file("virman.txt");
    const std::string old = "stari sadržaj";
};

// A message must name the file as the caller gave it and also state the reason.
void expectError(const platform::IoError& e, const std::string& path, const std::string& says) {
    const std::string said = e.what();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(says), std::string::npos) << said;
}

} // namespace

TEST_F(AtomicFile, ReplacesTheFileWholeOnlyAtCommit) {
    {
        platform::AtomicFile out(target, 16);
        out.write("prvi deo, ");
        out.write(std::string(100, 'x'));
        EXPECT_EQ(readFile(target), old) << "the target changed before the commit";
        // The target and the temporary file, which the small buffer has forced onto the disk by
        // now.
        EXPECT_EQ(entries(dir.path()).size(), 2u);
        out.commit();
    }
    EXPECT_EQ(readFile(target), "prvi deo, " + std::string(100, 'x'));
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});

    {
        platform::AtomicFile out(target, 16);
        // The second writer ends without a commit, so the first one's text must remain and its own
        // temporary file must go.
        out.write(std::string(1000, 'y'));
    }
    EXPECT_EQ(readFile(target), "prvi deo, " + std::string(100, 'x')) << "changed without commit";
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});

    platform::AtomicFile fresh(dir.file("налог.pdf"));
    fresh.write("%PDF");
    fresh.commit();
    EXPECT_EQ(readFile(dir.file("налог.pdf")), "%PDF");
}

// A viewer keeps the file open: the write is refused at the start, or at the commit when
// the file was opened meanwhile, and the old file stays whole.
TEST_F(AtomicFile, AFileAnotherProgramHoldsOpenIsAnErrorAndStaysWhole) {
    {
        // HeldOpen shares reading only, so any other handle that asks to write or delete is
        // refused while it lives. It closes with this block, before the second half starts.
        HeldOpen viewer(target);
        ASSERT_TRUE(viewer.open());
        try {
            platform::AtomicFile out(target);
            ADD_FAILURE() << "opened a file another program holds";
        } catch (const platform::IoError& e) {
            expectError(e, target, "koristi je drugi program");
        }
    }
    try {
        platform::AtomicFile out(target);
        out.write("novo");
        // Opened after the writer, so the conflict first shows at the commit. On the way out the
        // viewer closes before the writer is destroyed.
        HeldOpen viewer(target);
        ASSERT_TRUE(viewer.open());
        out.commit();
        ADD_FAILURE() << "replaced a file another program holds";
    } catch (const platform::IoError& e) {
        expectError(e, target, "koristi je drugi program");
    }
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});
}

TEST_F(AtomicFile, APlantedLinkIsReplacedNeverFollowed) {
    const std::string victim = dir.file("tuđa.txt");
    writeFile(victim, "ne dirati");
    // A link to a folder is tried as well: writing through it would put something inside the
    // folder, which must stay empty.
    const std::string folder = dir.file("tuđi folder");
    std::filesystem::create_directory(utf8Path(folder));
    const std::string linkToFolder = dir.file("izveštaj.pdf");
    ::DeleteFileW(wide(target).c_str());
    // The fixture's file was deleted just above because a link cannot be made under a name already
    // in use.
    if (!makeLink(target, victim, false) || !makeLink(linkToFolder, folder, true))
        GTEST_SKIP() << "this system does not let the user make links";
    for (const std::string& link : {target, linkToFolder}) {
        platform::AtomicFile out(link);
        out.write("novo");
        out.commit();
        EXPECT_FALSE(isLink(link)) << link;
        EXPECT_EQ(readFile(link), "novo");
    }
    EXPECT_EQ(readFile(victim), "ne dirati");
    EXPECT_TRUE(std::filesystem::is_empty(utf8Path(folder)));
}

TEST_F(AtomicFile, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten) {
    const std::string folder = dir.file("fascikla");
    std::filesystem::create_directory(utf8Path(folder));
    const std::string readOnly = dir.file("zaštićen.txt");
    writeFile(readOnly, "samo za čitanje");
    ::SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {folder, "na tom mestu je folder"},
        {dir.file("nema\\virman.txt"), "folder na toj putanji ne postoji"},
        {readOnly, "nema prava pristupa"},
    };
    for (const auto& c : cases) {
        try {
            // The constructor alone has to throw; no write or commit follows.
            platform::AtomicFile out(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const platform::IoError& e) {
            expectError(e, c.path, c.says);
        }
    }
    ::SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(std::filesystem::is_empty(utf8Path(folder)));
    EXPECT_EQ(entries(dir.path()),
              (std::set<std::string>{"fascikla", "virman.txt", "zaštićen.txt"}));
}

TEST_F(AtomicFile, TheNextWriteRemovesWhatAKilledWriterLeftOlderThanAMinute) {
    // Writes a file with its own name as content and sets its time back. 120 seconds is past the
    // one-minute limit, 0 is not.
    const auto leave = [this](const std::string& name, int secondsAgo) {
        writeFile(dir.file(name), name);
        age(dir.file(name), secondsAgo);
    };
    leave(".virman.txt.AbCdEfGh1234", 120);
    leave(".virman.txt.ZyXwVu987654", 0); // a writer still at work
    leave(".virman.txt.short", 120);      // not our pattern
    leave(".drugi.txt.AbCdEfGh1234", 120);
    leave(".virman.txt.HeLdOpEn0000", 120); // old, but its writer still holds it
    // Must be open before the AtomicFile below is made. It does not share deletion, so the old
    // file stays although its name and age both fit.
    HeldOpen writer(dir.file(".virman.txt.HeLdOpEn0000"));
    platform::AtomicFile file(target);
    file.write("novo");
    file.commit();
    EXPECT_EQ(entries(dir.path()),
              (std::set<std::string>{"virman.txt", ".virman.txt.ZyXwVu987654", ".virman.txt.short",
                                     ".drugi.txt.AbCdEfGh1234", ".virman.txt.HeLdOpEn0000"}));
}

/*
 * Drives platform::AtomicFile and its device wrapper against real files. Bytes gather under a
 * temporary name beside the target and take the target's place at commit, so a failed write, a
 * missing commit or a killed process must leave the old content. The fixture puts a file of known
 * text into a folder of its own; the tests write through an AtomicFile, then compare the target's
 * bytes and often the folder's listing, where a forgotten temporary file would show. The last test
 * needs no fixture and covers how overlong paths appear in messages.
 */
#include "platform/AtomicFile.h"

#include "FileSizeLimit.h"
#include "TempDatabase.h"
#include "platform/AtomicFileDevice.h"
#include "platform/Errors.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::FileSizeLimit;
using testsupport::TempDir;

namespace {

// Reads raw bytes, whitespace included. A file that cannot be opened gives "", the same as an
// empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bare names, hidden ones included, without descending into subfolders. The set makes comparisons
// independent of the order in which the system lists them.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class AtomicFile : public ::testing::Test {
protected:
    // The unnamed stream closes at the end of its statement, so the old text is in the file before
    // a test body starts.
    void SetUp() override {
        target = dir.file("virman.txt");
        std::ofstream(target) << old;
    }
    TempDir dir;
    std::string target;
    const std::string old = "stari sadržaj";
};

TEST_F(AtomicFile, ReplacesTheFileWholeOnlyAtCommitAndKeepsItsMode) {
    ::chmod(target.c_str(), 0640);
    {
        // With a 16-byte buffer the 110 bytes written below cannot all wait in memory, so part of
        // them is on disk before the commit. The listing then holds two names: the target and the
        // temporary file.
        platform::AtomicFile out(target, 16);
        out.write("prvi deo, ");
        out.write(std::string(100, 'x'));
        EXPECT_EQ(readFile(target), old) << "the target changed before the commit";
        EXPECT_EQ(entries(dir.path()).size(), 2u);
        out.commit();
    }
    EXPECT_EQ(readFile(target), "prvi deo, " + std::string(100, 'x'));
    // The mode 0640 set above, spelled out: the new file takes over the old one's permissions.
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});

    // A new file is made, too.
    platform::AtomicFile fresh(dir.file("novi.pdf"));
    // A commit with nothing written still creates the file.
    fresh.commit();
    EXPECT_TRUE(fs::is_regular_file(dir.file("novi.pdf")));
}

TEST_F(AtomicFile, WithoutCommitTheOldFileStaysAndNothingIsLeft) {
    {
        // 1,000 bytes through a 16-byte buffer ensure that the destructor has a partly written
        // file to remove.
        platform::AtomicFile out(target, 16);
        out.write(std::string(1000, 'y'));
    }
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});
}

TEST_F(AtomicFile, FullDiskFailsTheWriteOrCommitAndLeavesTheOldFile) {
    for (std::size_t size : {std::size_t{200'000}, std::size_t{70'000}}) {
        // 200 KB fails in a write of the full buffer, 70 KB in the commit's last write.
        try {
            // The limit is 65,536 bytes, below both sizes. It belongs to the try block, so it is
            // gone again before the handler and the checks run.
            FileSizeLimit limit(rlim_t{64} * 1024);
            platform::AtomicFile out(target);
            out.write(std::string(size, 'z'));
            out.commit();
            ADD_FAILURE() << "a full disk went unnoticed for " << size;
        } catch (const platform::IoError& e) {
            EXPECT_NE(std::string(e.what()).find("Greška pri radu sa datotekom (upis): " + target),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(readFile(target), old);
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});
    }
}

// The pipe orders the two processes: the child reports once its write has returned, and the parent
// kills it only after reading that byte. SIGKILL lets no destructor run, so the test checks the
// target's content and not the folder's listing.
TEST_F(AtomicFile, KillDuringTheWriteLeavesTheOldFile) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        platform::AtomicFile out(target, 4096);
        out.write(std::string(100'000, 'k')); // on disk already, but under another name
        (void)!::write(ready[1], "x", 1);
        // The child must never return into the test runner, or the remaining tests would run
        // twice.
        for (;;)
            ::pause();
    }
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Confirms that the child died from the signal and did not exit by itself earlier.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readFile(target), old);
}

// The target's name is a link to another file. The commit must put a regular file in place of the
// link and leave the file it points to as it was.
TEST_F(AtomicFile, APlantedLinkIsReplacedNeverFollowed) {
    const std::string victim = dir.file("tudja.txt");
    std::ofstream(victim) << "ne dirati";
    fs::remove(target);
    fs::create_symlink(victim, target);
    platform::AtomicFile out(target);
    // The temporary name cannot be guessed ahead of time.
    EXPECT_NE(out.temporaryPath(), target + ".tmp-" + std::to_string(::getpid()));
    // Two writers for one target must not share a temporary name. The second is a temporary object
    // that ends with this statement, uncommitted.
    EXPECT_NE(out.temporaryPath(), platform::AtomicFile(target).temporaryPath());
    out.write("novo");
    out.commit();
    EXPECT_EQ(readFile(victim), "ne dirati");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readFile(target), "novo");
}

TEST_F(AtomicFile, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten) {
    const std::string folder = dir.file("fascikla");
    fs::create_directory(folder);
    // A pipe stands for any device: a regular file would take its place.
    const std::string pipe = dir.file("cev");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {folder, dir.file("nema/virman.txt"), pipe}) {
        try {
            platform::AtomicFile out(path);
            // The error may come from the constructor or from here; the test accepts both, as long
            // as the message names the path.
            out.commit();
            ADD_FAILURE() << "no error for " << path;
        } catch (const platform::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // several macro arguments.
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"cev", "fascikla", "virman.txt"}));
}

TEST_F(AtomicFile, DeviceKeepsTheFirstFailedWriteForTheCommit) {
    {
        platform::AtomicFileDevice device(target);
        // The loop below offers 409,600 bytes against this limit of 65,536. The results of its
        // writes are dropped, so the commit is the place where the failure has to surface.
        FileSizeLimit limit(rlim_t{64} * 1024);
        // Qt's writers ignore a failed write; the device does not.
        for (int i = 0; i < 100; ++i)
            device.write(std::string(4096, 'p').c_str(), 4096);
        EXPECT_THROW(device.commit(), platform::IoError);
    }
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"virman.txt"});

    platform::AtomicFileDevice device(target);
    device.write("%PDF", 4);
    device.commit();
    EXPECT_EQ(readFile(target), "%PDF");
}

} // namespace

// A leftover is recognised by a dot, the target's name, a dot and a twelve-character ending. Of
// the files below just the first is removed: it fits and is 120 seconds old. The others are too
// fresh, have a five-character ending, belong to drugi.txt, or are a link and the file it points
// to.
TEST_F(AtomicFile, TheNextWriteRemovesWhatAKilledWriterLeftOlderThanAMinute) {
    const auto aged = [](const std::string& path, int seconds) {
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(seconds);
        fs::last_write_time(path, when);
    };
    std::ofstream(dir.file(".virman.txt.AbCdEfGh1234")) << "killed long ago";
    aged(dir.file(".virman.txt.AbCdEfGh1234"), 120);
    std::ofstream(dir.file(".virman.txt.ZyXwVu987654")) << "a writer still at work";
    std::ofstream(dir.file(".virman.txt.short")) << "not our pattern";
    aged(dir.file(".virman.txt.short"), 120);
    std::ofstream(dir.file(".drugi.txt.AbCdEfGh1234")) << "another file's";
    aged(dir.file(".drugi.txt.AbCdEfGh1234"), 120);
    std::ofstream(dir.file("cilj")) << "kept";
    fs::create_symlink(dir.file("cilj"), dir.file(".virman.txt.LiNkLiNk0000"));
    platform::AtomicFile file(target);
    file.write("novo");
    file.commit();
    EXPECT_EQ(
        entries(dir.path()),
        (std::set<std::string>{"virman.txt", ".virman.txt.ZyXwVu987654", ".virman.txt.short",
                               ".drugi.txt.AbCdEfGh1234", "cilj", ".virman.txt.LiNkLiNk0000"}));
    EXPECT_EQ(readFile(dir.file("cilj")), "kept");
}

TEST(ErrorTexts, ALongPathShowsItsStartAndItsEndInSerbian) {
    std::string path = "/tmp/Računi/";
    // One round adds 12 bytes, as č and ć take two each in UTF-8: 400 rounds make 4,800.
    for (int i = 0; i < 400; ++i) // past the system's 4,096 bytes
        path += "folderčić/";
    path += "virman.txt";
    const std::string shown = platform::pathForMessage(path);
    EXPECT_LT(shown.size(), 200u);
    // The cut falls in the middle, so both the start and the file's name stay readable; a short
    // path comes back unchanged.
    EXPECT_TRUE(shown.starts_with("/tmp/Računi/folder")) << shown;
    EXPECT_TRUE(shown.ends_with("folderčić/virman.txt")) << shown;
    EXPECT_NE(shown.find("…"), std::string::npos);
    EXPECT_EQ(platform::pathForMessage("/tmp/virman.txt"), "/tmp/virman.txt");
    // Writing there fails in the program's words, with the path cut short.
    try {
        platform::AtomicFile file(path);
        ADD_FAILURE() << "created";
    } catch (const platform::IoError& e) {
        const std::string said = e.what();
        EXPECT_NE(said.find("putanja je duža nego što sistem dozvoljava"), std::string::npos)
            << said;
        EXPECT_LT(said.size(), 400u);
    }
}

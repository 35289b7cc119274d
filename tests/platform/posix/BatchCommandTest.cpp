/*
 * Runs command lines through platform::RunBatchCommand inside a scratch folder and judges them by
 * the files they leave or the error they raise. The opener test puts a script of its own first on
 * PATH and exchanges files with it to prove the order of events. PATH and the current directory
 * belong to the whole process, so scoped objects change them and the tests must not run side by
 * side in one process.
 */
#include "platform/BatchCommand.h"

#include "TempDatabase.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A missing file reads as "", which awaitFile passes on when its wait runs out.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PATH for the duration of a test.
class PathVariable {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. PATH
    // has to be set at this point.
    explicit PathVariable(const std::string& value) : m_saved(std::getenv("PATH")) {
        setenv("PATH", value.c_str(), 1);
    }
    ~PathVariable() { setenv("PATH", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

// The text of `path` once it exists, or "" when it has not appeared within a minute.
std::string awaitFile(const std::string& path) {
    // 1,200 rounds of 50 ms make the minute. Existence ends the wait, whatever the file holds by
    // then.
    for (int i = 0; i < 1200 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return slurp(path);
}

} // namespace

// "start ADDRESS" hands the address, as one argument, to the desktop's opener and returns
// while the opener still runs (it waits here for a file the test writes only afterwards).
TEST(BatchCommand, StartHandsTheAddressToTheOpenerWithoutWaiting) {
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    fs::create_directory(dir.file("bin"));
    const std::string opener = dir.file("bin/xdg-open");
    // The script records its argument count and first argument, and renames got.tmp so that got
    // appears complete. It then looks for release up to 1,200 times, 0.05 s apart, and notes
    // whether it came.
    std::ofstream(opener)
        << "#!/bin/sh\n"
           "printf '%s|%s' \"$#\" \"$1\" > got.tmp && mv got.tmp got\n"
           "i=0\n"
           "while [ ! -e release ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
           "[ -e release ] && echo released > finished || echo alone > finished\n";
    fs::permissions(opener, fs::perms::owner_all);
    // Unquoted, the &, the semicolon, the space, the quotes and the $(...) would each change how a
    // shell reads the line.
    const std::string address = "https://talupex.example.org/?a=1&b=$(touch INJECTED);x 'y\"";
    // The system folders stay on the path because the script needs mv and sleep.
    PathVariable path(dir.file("bin") + ":/usr/bin:/bin");
    platform::RunBatchCommand("start " + address);
    // Made only after the call above has returned. Had the call waited for the opener, the script
    // would have given up and written "alone".
    std::ofstream(dir.file("release")) << "go";
    EXPECT_EQ(awaitFile(dir.file("got")), "1|" + address);
    EXPECT_EQ(awaitFile(dir.file("finished")), "released\n");
    EXPECT_FALSE(fs::exists(dir.file("INJECTED")));
    EXPECT_FALSE(fs::exists(dir.file("a.bat")));
}

TEST(BatchCommand, TheFolderNameNeverBecomesShellCode) {
    testsupport::TempDir dir;
    // The quote in the name would close a single-quoted string, and what follows would then run as
    // a command of its own, leaving INJECTED in the current folder.
    const std::string hostile = dir.file("o'; touch INJECTED; '");
    const std::string marker = hostile + "/INJECTED";
    fs::create_directory(hostile);
    testsupport::CurrentDirectory cwd(hostile);
    platform::RunBatchCommand("echo ran > out.txt");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(slurp(hostile + "/out.txt"), "ran\n");
    EXPECT_FALSE(fs::exists(hostile + "/a.bat"));
}

TEST(BatchCommand, APlantedLinkIsRefusedAndItsTargetKept) {
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    std::ofstream(dir.file("precious.txt")) << "keep me";
    fs::create_symlink(dir.file("precious.txt"), dir.file("a.bat"));
    // The refusal is an IoError, raised before the command runs: out.txt must not appear either.
    EXPECT_THROW(platform::RunBatchCommand("echo ran > out.txt"), platform::IoError);
    EXPECT_EQ(slurp(dir.file("precious.txt")), "keep me");
    EXPECT_FALSE(fs::exists(dir.file("out.txt")));
}

TEST(BatchCommand, AFailingCommandIsReportedInSerbian) {
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    fs::create_directory(dir.file("empty"));
    const struct {
        std::string commandLine;
        std::string path; // empty: unchanged
        std::string says;
    } cases[] = {
        {"no-such-program-here", "", "nije pronađen"},
        {"exit 3", "", "izlazni status 3"},
        {"kill -9 $$", "", "je prekinuta (signal 9)"},
        {"start https://talupex.example.org", dir.file("empty"),
         "program xdg-open, koji adresu predaje pregledaču, nije pronađen (paket xdg-utils)"},
    };
    for (const auto& c : cases) {
        // Held by pointer so that PATH changes just for the cases that name one; it is restored at
        // the end of the round.
        std::unique_ptr<PathVariable> path;
        if (!c.path.empty())
            path = std::make_unique<PathVariable>(c.path);
        try {
            platform::RunBatchCommand(c.commandLine);
            ADD_FAILURE() << c.commandLine << ": no error";
        } catch (const platform::ProcessError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.commandLine << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.commandLine), std::string::npos);
        }
        EXPECT_FALSE(fs::exists(dir.file("a.bat")));
    }
}

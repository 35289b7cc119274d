/*
 * Runs command lines through platform::RunBatchCommand on Windows, in scratch folders made the
 * current directory, and checks the output, the error texts and that a.bat does not stay behind.
 */
#include "platform/BatchCommand.h"

#include "Files.h"

#include <gtest/gtest.h>

using namespace testsupport;

// The line goes into a.bat unchanged and ends with CR LF; the command interpreter runs it
// in the current directory, whatever its name, and a.bat is gone afterwards.
TEST(BatchCommand, RunsTheLineInTheCurrentFolderWhateverItsName) {
    // One name has a space, parentheses and an ampersand, which the command interpreter treats
    // specially; the other is in Cyrillic.
    for (const char* label : {"Računi Šabac (2024) & co", "Рачуни"}) {
        ScratchFolder dir(label);
        // Declared after the folder and so destroyed first: Windows does not remove a folder that
        // is still the current directory.
        InFolder cwd(dir.path());
        // The batch file prints itself, so the copy shows the exact bytes it held while running.
        platform::RunBatchCommand("type a.bat > kopija.txt");
        EXPECT_EQ(readFile(dir.file("kopija.txt")), "type a.bat > kopija.txt\r\n") << label;
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"kopija.txt"}) << label;
    }
}

TEST(BatchCommand, AFailingCommandIsReportedInSerbian) {
    ScratchFolder dir;
    InFolder cwd(dir.path());
    const struct {
        std::string commandLine;
        std::string says;
    } cases[] = {
        {"no-such-program-here", "nije izvršena: program nije pronađen"},
        {"exit 3", "nije uspela (izlazni status 3)"},
    };
    for (const auto& c : cases) {
        try {
            platform::RunBatchCommand(c.commandLine);
            ADD_FAILURE() << c.commandLine << ": no error";
        } catch (const platform::ProcessError& e) {
            const std::string said = e.what();
            // The message quotes the command line and goes straight on to the reason.
            EXPECT_NE(said.find("Naredba \"" + c.commandLine + "\" " + c.says), std::string::npos)
                << said;
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.commandLine;
    }
}

TEST(BatchCommand, APlantedLinkIsRefusedAndItsTargetKept) {
    ScratchFolder dir;
    InFolder cwd(dir.path());
    writeFile(dir.file("dragoceno.txt"), "ne dirati");
    if (!makeLink(dir.file("a.bat"), dir.file("dragoceno.txt"), false))
        GTEST_SKIP() << "this system does not let the user make links";
    // The link must be noticed before anything is written or run, so its target keeps its text and
    // out.txt never appears.
    EXPECT_THROW(platform::RunBatchCommand("echo ran> out.txt"), platform::IoError);
    EXPECT_EQ(readFile(dir.file("dragoceno.txt")), "ne dirati");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.txt"));
}

#include "platform/SpillFile.h"

#include "ScratchFolder.h"
#include "platform/Errors.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using testsupport::ScratchFolder;

// What goes in at an offset comes back from it, overwritten parts included; a read past
// the end is an error in Serbian; nothing is left in the folder afterwards.
TEST(SpillFile, KeepsWhatWasWrittenWhereItWasWrittenAndLeavesNothing) {
    ScratchFolder folder;
    {
        platform::SpillFile file(folder.utf8());
        const std::string first(100'000, 'a');
        file.writeAt(0, first.data(), first.size());
        file.writeAt(50'000, "Šabac", 6); // over the middle
        file.writeAt(100'000, "kraj", 4); // at the end
        std::string back(100'004, '\0');
        file.readAt(0, back.data(), back.size());
        EXPECT_EQ(back, std::string(50'000, 'a') + "Šabac" + std::string(49'994, 'a') + "kraj");
        char word[6] = {};
        file.readAt(50'000, word, sizeof word);
        EXPECT_EQ(std::string(word, sizeof word), "Šabac");
        try {
            char past[8] = {};
            file.readAt(100'000, past, sizeof past);
            ADD_FAILURE() << "read past the end";
        } catch (const platform::IoError& e) {
            EXPECT_STREQ(e.what(), "datoteka je kraća");
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SpillFile, AMissingFolderIsAnErrorInSerbian) {
    ScratchFolder folder;
    try {
        platform::SpillFile file(folder.file("nema"));
        ADD_FAILURE() << "made in a missing folder";
    } catch (const platform::IoError& e) {
        EXPECT_NE(std::string(e.what()).find("ne postoji"), std::string::npos) << e.what();
    }
}

// The start-up's install choice as it is on Windows: a folder without a database, the
// warning and the question, then the two installers run through a.bat with the fixed
// arguments, and only when both ran the request to start the program again.
#include "TempDatabase.h"
#include "WindowHarness.h"
#include "main/Tfmain.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
    testsupport::RecordingDialogs dialogs;
    int terminationRequests = 0;
};

// The window over `folder` (no database there), the question answered "Instaliraj server".
void startIn(const std::string& folder, Outcome& outcome) {
    const testsupport::CurrentDirectory cwd(folder);
    outcome.dialogs.questionAnswers = {7};
    testsupport::RecordingPreview preview;
    testsupport::RecordingReportErrors errors(outcome.dialogs);
    mainwindow::Services services;
    services.dialogs = &outcome.dialogs;
    services.screen = {1024, 96, 96};
    services.requestTermination = [&outcome] { ++outcome.terminationRequests; };
    services.preview = &preview;
    services.reportErrors = &errors;
    const mainwindow::Tfmain window(services);
}

} // namespace

TEST(InstallChoice, RunsBothInstallersThroughTheBatchThenAsksForARestart) {
    testsupport::TempDir folder;
    for (const char* installer : {"fb254.exe", "7z90.exe"})
        fs::copy_file(fs::path(STAND_IN_FOLDER) / installer, folder.file(installer));
    Outcome outcome;
    startIn(folder.path(), outcome);
    ASSERT_EQ(outcome.dialogs.shown.size(), 3u);
    EXPECT_TRUE(outcome.dialogs.shown[0].text.contains(QStringLiteral("Nemate pristup podacima")));
    EXPECT_EQ(outcome.dialogs.shown[1].text, QStringLiteral("Produži ili instaliraj server? "));
    EXPECT_EQ(outcome.dialogs.shown[2].text, QStringLiteral("Ponovo pokrenite program "));
    EXPECT_EQ(outcome.terminationRequests, 1);
    EXPECT_EQ(readFile(folder.file("installers.log")), "fb254 /verysilent\n7z90\n");
    EXPECT_FALSE(fs::exists(folder.file("a.bat")));
}

TEST(InstallChoice, AMissingInstallerIsNamedAndNoRestartIsAsked) {
    testsupport::TempDir folder;
    fs::copy_file(fs::path(STAND_IN_FOLDER) / "fb254.exe", folder.file("fb254.exe"));
    Outcome outcome;
    startIn(folder.path(), outcome);
    const auto errors = outcome.dialogs.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("7z90.exe nije pronađen")))
        << errors[0].toStdString();
    for (const auto& shown : outcome.dialogs.shown)
        EXPECT_NE(shown.text, QStringLiteral("Ponovo pokrenite program "));
    EXPECT_EQ(outcome.terminationRequests, 0);
    EXPECT_EQ(readFile(folder.file("installers.log")), "fb254 /verysilent\n");
}

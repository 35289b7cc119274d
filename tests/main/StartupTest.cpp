#include "WindowHarness.h"
#include "main/Panel.h"
#include "platform/Formats.h"
#include "widgets/DBGrid.h"

#include <QFile>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testsupport::WindowHarness;
using testsupport::WindowOptions;

namespace {

const QString kWarning = QStringLiteral(
    " VAŽNO !!!!   *** Nemate pristup podacima ***  Parameti upisani u connection.ini nisu u "
    "redu ili imate problem sa mrežom!  Ako ste upravo instalirali program i želite da se "
    "podaci cuvaju na ovom racunaru  izaberete opciju instaliraj  u svakom drugom slucaju "
    "izaberite produži na pitanju koje ce se sada pojaviti.");

// A working folder whose database cannot be reached: the client library is missing.
WindowOptions unreachable(std::vector<int> answers) {
    return {.questionAnswers = std::move(answers), .createWindow = false};
}

void removeClientLibrary(WindowHarness& h) {
    std::filesystem::remove(h.folder.file("libfbclient.so"));
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Startup, ReachableDatabaseShowsTheOrdersWithoutAnyDialog) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, rbr, iznos", "'9', 1, 1234567.5");
    h.folder.insertOrder("sifkom, rbr, iznos", "'10', 2, 0");
    h.folder.insertOrder("sifkom, rbr", "'10', 1");
    h.folder.insertOrder("sifkom, rbr, datum", "'1000', 1, '2016-01-05'");
    h.createWindow();
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_TRUE(h.w().ZConnection1.connected());
    EXPECT_EQ(h.w().ZQuery1.sql(), "select * from virman order by sifkom,rbr \r\n");
    EXPECT_EQ(h.w().ZConnection1.properties,
              (std::vector<std::string>{"AutoEncodeStrings=", "codepage=UTF8", "codepage=UTF8"}));
    if (h.w().connectionSettings().host.empty()) { // embedded: the file in the working folder
        EXPECT_EQ(h.w().ZConnection1.database, h.folder.path() + "/talupex.fdb");
    }
    // Text order of the client code; codes above 999 too, since start-up does not filter.
    EXPECT_EQ(h.column("sifkom"), (std::vector<std::string>{"10", "10", "1000", "9"}));
    EXPECT_EQ(h.column("rbr"), (std::vector<std::string>{"1", "2", "1", "1"}));
    EXPECT_EQ(h.column("datum")[2], "05.01.2016");
    const auto& fs = platform::formatSettings();
    EXPECT_EQ(fs.decimalSeparator, '.');
    EXPECT_EQ(fs.thousandSeparator, ',');
    EXPECT_EQ(fs.shortDateFormat, "dd.mm.yyyy");
    QAbstractItemModel* model = h.w().DBGrid1->model();
    EXPECT_EQ(model->data(model->index(1, 4)).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(model->data(model->index(3, 4)).toString(), QStringLiteral("1,234,567.50"));
}

TEST(Startup, UnreachableDatabaseWarnsAsksAndOpensEmpty) {
    for (int answer : {6, 0}) {
        WindowHarness h(unreachable({answer}));
        removeClientLibrary(h);
        h.createWindow();
        ASSERT_EQ(h.dialogs.shown.size(), 3u) << answer;
        EXPECT_EQ(h.dialogs.shown[0].text, kWarning);
        EXPECT_EQ(h.dialogs.shown[1].title, QStringLiteral("Pitanje "));
        EXPECT_EQ(h.dialogs.shown[1].text, QStringLiteral("Produži ili instaliraj server? "));
        EXPECT_EQ(h.dialogs.shown[2].kind, testsupport::ShownDialog::Error);
        EXPECT_TRUE(h.dialogs.shown[2].text.contains(QStringLiteral("libfbclient.so")));
        EXPECT_EQ(h.terminationRequests, 0);
        EXPECT_FALSE(h.w().ZConnection1.connected());
        EXPECT_FALSE(h.w().ZQuery1.isOpen());
        EXPECT_EQ(h.w().DBGrid1->model()->rowCount(), 0);
    }
}

TEST(Startup, InstallBranchRunsBothInstallersThroughTheBatchFile) {
    WindowHarness h(unreachable({7}));
    removeClientLibrary(h);
    // Stand-ins for the installers record what the batch file held while they ran.
    for (const char* name : {"fb254.exe", "7z90.exe"}) {
        std::ofstream script(h.folder.file(name));
        script << "#!/bin/sh\ncp a.bat seen-" << name << "\n";
        script.close();
        std::filesystem::permissions(h.folder.file(name), std::filesystem::perms::owner_all);
    }
    std::ofstream(h.folder.file("a.bat")) << "left over from before";
    std::string path = std::string(".:") + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    h.createWindow();
    EXPECT_EQ(slurp(h.folder.file("seen-fb254.exe")), "fb254.exe /verysilent \r\n");
    EXPECT_EQ(slurp(h.folder.file("seen-7z90.exe")), "7z90.exe  \r\n");
    EXPECT_FALSE(std::filesystem::exists(h.folder.file("a.bat")));
    ASSERT_EQ(h.dialogs.shown.size(), 4u);
    EXPECT_EQ(h.dialogs.shown[2].text, QStringLiteral("Ponovo pokrenite program "));
    EXPECT_EQ(h.dialogs.shown[3].kind, testsupport::ShownDialog::Error);
    EXPECT_EQ(h.terminationRequests, 1);
}

TEST(Startup, InstallBranchInAReadOnlyFolderStopsWithTheIoError) {
    WindowHarness h(unreachable({7}));
    removeClientLibrary(h);
    // Root ignores permission bits, so make "a.bat" impossible to create instead.
    std::filesystem::create_directory(h.folder.file("a.bat"));
    h.createWindow();
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    EXPECT_EQ(h.dialogs.shown[2].kind, testsupport::ShownDialog::Error);
    EXPECT_TRUE(h.dialogs.shown[2].text.contains(QStringLiteral("a.bat")));
    EXPECT_EQ(h.terminationRequests, 0);
}

TEST(Startup, MissingTableShowsTheErrorAndTheWindowStillOpens) {
    WindowHarness h({.schema = testsupport::Schema::None});
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_TRUE(h.dialogs.errors()[0].contains(QStringLiteral("VIRMAN")));
    EXPECT_TRUE(h.w().ZConnection1.connected());
    EXPECT_FALSE(h.w().ZQuery1.isOpen());
}

TEST(Startup, PasswordInAFileOthersCanReadIsIgnoredWithAReason) {
    WindowHarness h({.createWindow = false});
    {
        std::ofstream ini(h.folder.file("connection.ini"));
        ini << "[firebird]\n";
        if (const auto& server = testsupport::testServer())
            ini << "Host=" << server->host << "\nPort=" << server->port
                << "\nDatabase=" << h.folder.databasePath() << "\n";
        ini << "User=SYSDBA\nPassword=hunter2\n";
    }
    std::filesystem::permissions(h.folder.file("connection.ini"),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::others_read);
    h.createWindow();
    // A server then refuses the login without a password: its warning follows.
    ASSERT_EQ(h.dialogs.messages().size(), testsupport::onServer() ? 2u : 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].contains(QStringLiteral("connection.ini")));
    EXPECT_FALSE(h.dialogs.messages()[0].contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(h.w().connectionSettings().password.empty());
}

TEST(Panels, BannerRunsTheStartLineAndOtherPanelsDoNothing) {
    WindowHarness h;
    // A stand-in desktop opener records the address it was given.
    std::ofstream opener(h.folder.file("xdg-open"));
    opener << "#!/bin/sh\necho \"$1\" > opened.txt\n";
    opener.close();
    std::filesystem::permissions(h.folder.file("xdg-open"), std::filesystem::perms::owner_all);
    std::string path = h.folder.path() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    h.w().Panel3Click(h.w().Panel3);
    // The file exists before the opener has written into it: wait for its content.
    for (int i = 0; i < 200 && slurp(h.folder.file("opened.txt")).empty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(slurp(h.folder.file("opened.txt")), "https://talupex.example.org\n");
    EXPECT_FALSE(std::filesystem::exists(h.folder.file("a.bat")));
    h.w().Panel1Click(nullptr);
    h.w().Panel2Click(nullptr);
    h.w().Panel6Click(nullptr);
    EXPECT_TRUE(h.dialogs.shown.empty());
    // In a folder where a.bat cannot be written the banner shows the I/O error.
    std::filesystem::create_directory(h.folder.file("a.bat"));
    h.w().deliver([&] { h.w().Panel3Click(h.w().Panel3); });
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
}

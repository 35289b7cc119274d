/*
 * Opens the real window on working folders prepared in different ways and checks what start-up
 * leaves behind: the connection, the list, the dialogs shown and the requests to end the program.
 * A test first shapes the folder through h.folder (orders, connection.ini, the client library),
 * since start-up reads it inside createWindow, and passes the answers to the questions in advance.
 * Afterwards h.dialogs.shown holds the dialogs in the order they came, while messages() and
 * errors() pick out one kind. Where a server is configured, the tests also look into the local
 * database, which must stay as it was. The last test covers the clicks on the window's panels.
 */
#include "DroppingServer.h"
#include "SystemFacts.h"
#include "WindowHarness.h"
#include "main/Panel.h"
#include "platform/Paths.h"
#include "text/Formats.h"
#include "widgets/DBGrid.h"

#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

using testsupport::WindowHarness;
using testsupport::WindowOptions;

namespace {

// Compared as a whole, with its spaces and spelling, so a change to the window's text has to be
// repeated here.
const QString kWarning = QStringLiteral(
    " VAŽNO !!!!   *** Nemate pristup podacima ***  Parameti upisani u connection.ini nisu u "
    "redu ili imate problem sa mrežom!  Ako ste upravo instalirali program i želite da se "
    "podaci cuvaju na ovom racunaru  izaberete opciju instaliraj  u svakom drugom slucaju "
    "izaberite produži na pitanju koje ce se sada pojaviti.");

// A working folder whose database cannot be reached: the client library is missing.
WindowOptions unreachable(std::vector<int> answers) {
    // Sets only the answers and holds the window back. The caller itself makes the database
    // unreachable, by removing the library or writing connection.ini, before it calls
    // createWindow. Answers 6 and 0 go on without a database; 7 chooses the installation.
    return {.questionAnswers = std::move(answers), .createWindow = false};
}

// The folder's own client library, which a new folder does not have yet (on Windows it
// never has one: the program's own serves it).
void removeFolderLibrary(WindowHarness& h) {
    // Removing a file that does not exist is no error for std::filesystem::remove, so the call
    // also serves where the folder has no library.
    std::filesystem::remove(h.folder.file(std::string(platform::clientLibraryName())));
}

// Its callers stand under #ifndef _WIN32, so a Windows build would otherwise warn of an unused
// function. A file that does not exist yet gives an empty string, which the waiting loop in the
// banner's test relies on.
[[maybe_unused]] std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Startup, ReachableDatabaseShowsTheOrdersWithoutAnyDialog) {
    WindowHarness h({.createWindow = false});
    // Inserted out of order on purpose: the checks below find these four orders in rows 3, 1, 0
    // and 2 of the list.
    h.folder.insertOrder("sifkom, rbr, iznos", "'9', 1, 1234567.5");
    h.folder.insertOrder("sifkom, rbr, iznos", "'10', 2, 0");
    h.folder.insertOrder("sifkom, rbr", "'10', 1");
    h.folder.insertOrder("sifkom, rbr, datum", "'1000', 1, '2016-01-05'");
    h.createWindow();
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_TRUE(h.w().ZConnection1.connected());
    EXPECT_EQ(h.w().ZQuery1.sql(), "select * from virman order by sifkom,rbr \r\n");
    // The whole list is compared, so the number of entries and their order count too, including
    // the codepage entry that comes twice.
    EXPECT_EQ(h.w().ZConnection1.properties,
              (std::vector<std::string>{"AutoEncodeStrings=", "codepage=UTF8", "codepage=UTF8"}));
    // With a server the database is not a file of this folder, so the path is checked only when no
    // host is set.
    if (h.w().connectionSettings().host.empty()) { // embedded: the file in the working folder
        EXPECT_EQ(h.w().ZConnection1.database, testsupport::nativePath(h.folder.path()) +
                                                   platform::pathSeparator() + "talupex.fdb");
    }
    // Text order of the client code; codes above 999 too, since start-up does not filter.
    EXPECT_EQ(h.column("sifkom"), (std::vector<std::string>{"10", "10", "1000", "9"}));
    EXPECT_EQ(h.column("rbr"), (std::vector<std::string>{"1", "2", "1", "1"}));
    // Row 2 is the order of client 1000, stored as 2016-01-05 and shown with the day first.
    EXPECT_EQ(h.column("datum")[2], "05.01.2016");
    const auto& fs = text::formatSettings();
    EXPECT_EQ(fs.decimalSeparator, '.');
    EXPECT_EQ(fs.thousandSeparator, ',');
    EXPECT_EQ(fs.shortDateFormat, "dd.mm.yyyy");
    QAbstractItemModel* model = h.w().DBGrid1->model();
    // Column 4 holds the amount. Row 1 is client 10's second order, whose 0 still gets two
    // decimals; row 3 is client 9's, where 1234567.5 gains separators and a second decimal.
    EXPECT_EQ(model->data(model->index(1, 4)).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(model->data(model->index(3, 4)).toString(), QStringLiteral("1,234,567.50"));
}

TEST(Startup, UnreachableDatabaseWarnsAsksAndOpensEmpty) {
    // Both answers must lead to the same end, each tried in a folder of its own.
    for (int answer : {6, 0}) {
        WindowHarness h(unreachable({answer}));
        // The library has to be gone before the window is created. Its name is kept because the
        // error must tell the user what was not found.
        const std::string library = testsupport::removeClientLibrary(h.folder);
        h.createWindow();
        // Warning, question, error, in this order. ASSERT ends the test on any other count, so the
        // indexes below stay within the list.
        ASSERT_EQ(h.dialogs.shown.size(), 3u) << answer;
        EXPECT_EQ(h.dialogs.shown[0].text, kWarning);
        EXPECT_EQ(h.dialogs.shown[1].title, QStringLiteral("Pitanje "));
        EXPECT_EQ(h.dialogs.shown[1].text, QStringLiteral("Produži ili instaliraj server? "));
        EXPECT_EQ(h.dialogs.shown[2].kind, testsupport::ShownDialog::Error);
        EXPECT_TRUE(h.dialogs.shown[2].text.contains(QString::fromStdString(library)));
        // Going on without a database does not end the program: the window stays open with a
        // closed query and no rows.
        EXPECT_EQ(h.terminationRequests, 0);
        EXPECT_FALSE(h.w().ZConnection1.connected());
        EXPECT_FALSE(h.w().ZQuery1.isOpen());
        EXPECT_EQ(h.w().DBGrid1->model()->rowCount(), 0);
    }
}

TEST(Startup, InstallChoiceMakesTheFolderReadyThenAsksForARestart) {
    if (testsupport::onServer())
        GTEST_SKIP() << "the install choice prepares a local folder";
    WindowHarness h(unreachable({7}));
    // An empty folder, as right after the program was put on the machine.
    std::filesystem::remove(h.folder.file("talupex.fdb"));
    removeFolderLibrary(h);
    h.createWindow();
    // The start-up's error from before the folder was ready is not shown after it.
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    // The third dialog is the request for a restart, after the warning and the question.
    EXPECT_EQ(h.dialogs.shown[2].text, QStringLiteral("Ponovo pokrenite program "));
    EXPECT_TRUE(h.dialogs.errors().empty());
    // The harness counts the request and the process lives on, so the folder can still be
    // examined.
    EXPECT_EQ(h.terminationRequests, 1);
    EXPECT_FALSE(std::filesystem::exists(h.folder.file("a.bat")));
    for (const char* name : {"vir01.lrf", "vir03.lrf", "vir03z.lrf", "vir03b.lrf"})
        EXPECT_TRUE(std::filesystem::is_regular_file(h.folder.file(name))) << name;
    // Firebird lists its tables in rdb$relations, with unquoted names in upper case. A count of 1
    // shows that the database can be opened and already has its table, not merely that a file
    // exists.
    EXPECT_EQ(h.folder.scalar("select count(*) from rdb$relations where rdb$relation_name = "
                              "'VIRMAN'"),
              "1");
}

TEST(Startup, InstallChoiceThatFailsShowsItsOwnErrorAndNoRestart) {
    if (testsupport::onServer())
        GTEST_SKIP() << "the install choice prepares a local folder";
    WindowHarness h(unreachable({7}));
    removeFolderLibrary(h);
    // Something that is not a database stands where the database belongs.
    std::filesystem::remove(h.folder.file("talupex.fdb"));
    // A directory under the database's name keeps a file from being created there. The old file
    // must go first, since a directory cannot be made over it.
    std::filesystem::create_directory(h.folder.file("talupex.fdb"));
    h.createWindow();
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    EXPECT_EQ(h.dialogs.shown[2].kind, testsupport::ShownDialog::Error);
    // The question is not counted among the messages: of the three dialogs one is a message, one
    // the question and one the error.
    EXPECT_TRUE(h.dialogs.messages().size() == 1u); // the warning alone
    EXPECT_EQ(h.terminationRequests, 0);
}

namespace {

// A folder as init makes it, but whose connection.ini names a server.
void pointAtServer(WindowHarness& h, const std::string& host, int port) {
    // Opening the stream replaces any earlier connection.ini, and the file is closed on return, so
    // start-up reads it complete. The timeout of 2 seconds keeps tests with an unresponsive server
    // short.
    std::ofstream ini(h.folder.file("connection.ini"));
    ini << "[firebird]\nHost=" << host << "\nPort=" << port << "\nConnectTimeout=2\n";
}

// Nothing of the desk's work may land in the local database.
void expectLocalDatabaseUntouched(WindowHarness& h) {
    // The order matters: the window goes first and lets go of its connection, then connection.ini,
    // so that the count is taken from the local database and not from the server it names. The
    // window cannot be used after this call.
    h.window.reset();
    std::filesystem::remove(h.folder.file("connection.ini"));
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "0");
}

} // namespace

TEST(Startup, ADeskSetUpForAServerNeverFallsBackToTheLocalDatabase) {
    if (testsupport::onServer())
        GTEST_SKIP() << "about the local database beside a server's settings";
    WindowHarness h(unreachable({6}));
    pointAtServer(h, "127.0.0.1", 1);
    h.createWindow();
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_TRUE(h.dialogs.errors()[0].contains(QStringLiteral("Veza sa serverom")));
    EXPECT_EQ(h.terminationRequests, 0);

    // Cleared so that the count below covers only what the filter and the button cause.
    h.dialogs.shown.clear();
    // Setting the text already runs the filter, so its error comes first and the button's second.
    h.w().Edit3->setText(QStringLiteral("a"));
    QTest::mouseClick(h.w().Button2, Qt::LeftButton);
    // The filter tries the server; the add then finds no list to add to.
    const auto errors = h.dialogs.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Veza sa serverom"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains(
        QStringLiteral("Operacija nije moguća (dodavanje): lista nije otvorena.")))
        << errors[1].toStdString();
    expectLocalDatabaseUntouched(h);

    // The install choice creates nothing here either; it names the server, not a password.
    WindowHarness again(unreachable({7}));
    // Without the file beforehand, its absence at the end proves that the installation choice did
    // not create one.
    std::filesystem::remove(again.folder.file("talupex.fdb"));
    pointAtServer(again, "127.0.0.1", 1);
    // Must follow pointAtServer, which overwrites the file; appended, the password lands in the
    // same section. The temporary stream closes at the end of the statement, before the window
    // reads the settings.
    std::ofstream(again.folder.file("connection.ini"), std::ios::app) << "Password=hunter2\n";
    again.createWindow();
    ASSERT_GE(again.dialogs.messages().size(), 2u);
    const QString said = again.dialogs.messages().back();
    EXPECT_TRUE(said.contains(QStringLiteral("127.0.0.1 (port 1)"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("hunter2")));
    EXPECT_EQ(again.terminationRequests, 0);
    EXPECT_FALSE(std::filesystem::exists(again.folder.file("talupex.fdb")));
}

TEST(Startup, SettingsThatCannotBeReadNeverFallBackToTheLocalDatabase) {
    if (testsupport::onServer())
        GTEST_SKIP() << "about the local database beside unreadable settings";
    // Two kinds of unreadable settings: a file in UTF-16 and a directory where the file belongs.
    // The length 14 is given because the text contains zero bytes, at which a plain C string would
    // end: 2 bytes of mark and 6 characters of 2 bytes each.
    for (const std::string& content :
         {std::string("\xFF\xFEH\0o\0s\0t\0=\0x\0", 14), std::string()}) {
        WindowHarness h(unreachable({6}));
        if (content.empty())
            std::filesystem::create_directory(h.folder.file("connection.ini"));
        else
            std::ofstream(h.folder.file("connection.ini"), std::ios::binary) << content;
        h.createWindow();
        ASSERT_FALSE(h.dialogs.messages().empty());
        EXPECT_TRUE(h.dialogs.messages()[0].contains(QStringLiteral("connection.ini")));
        EXPECT_FALSE(h.w().ZConnection1.connected());
        // Adding an order is a second occasion to connect, and it must not turn to the local
        // database either.
        QTest::mouseClick(h.w().Button2, Qt::LeftButton);
        EXPECT_FALSE(h.w().ZConnection1.connected());
        // As in expectLocalDatabaseUntouched, the window and the settings go before the local
        // database is asked.
        h.window.reset();
        std::filesystem::remove_all(h.folder.file("connection.ini"));
        EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "0");
    }
}

TEST(Startup, AServerThatNeverAnswersIsGivenUpAfterTheConnectTimeout) {
    if (testsupport::onServer())
        GTEST_SKIP() << "about a server of its own";
    // Held by pointer so that it can be stopped at a chosen moment. It must live until
    // createWindow returns, because the connection attempt is made inside that call.
    auto server = std::make_unique<testsupport::SilentServer>();
    WindowHarness h(unreachable({6}));
    pointAtServer(h, "127.0.0.1", server->port());
    h.createWindow();
    server.reset();
    // A silent server ends like a missing library: warning, question, error.
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    EXPECT_EQ(h.dialogs.shown[0].text, kWarning);
    EXPECT_TRUE(h.dialogs.errors()[0].contains(QStringLiteral("Veza sa serverom")));
}

TEST(Startup, AServerThatDropsConnectionsIsGivenUpAfterTheConnectTimeout) {
    if (testsupport::onServer())
        GTEST_SKIP() << "about a server of its own";
    // Lives to the end of the test and so covers the whole attempt.
    const testsupport::DroppingServer server;
    WindowHarness h(unreachable({6}));
    pointAtServer(h, "127.0.0.1", server.port());
    h.createWindow();
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    EXPECT_EQ(h.dialogs.shown[0].text, kWarning);
    const QString error = h.dialogs.errors().at(0);
    // The 2 seconds are the ConnectTimeout written by pointAtServer; a change there has to be
    // repeated here.
    EXPECT_TRUE(error.contains(QStringLiteral("se ne javlja ni posle 2 s"))) << error.toStdString();
}

TEST(Startup, AFolderNamedInSerbianOpensAndPrints) {
    if (testsupport::onServer())
        GTEST_SKIP() << "about the name of the local database's folder";
    // A name that cannot be used here is noted and passed over, so the other one is still tested.
    std::string outside; // names under which this system holds no database
    for (const char* label : {"Računi Šabac", "Уплате"}) {
        if (!testsupport::databaseFolderNameWorks(label)) {
            outside += std::string(" ") + label;
            continue;
        }
        WindowHarness h({.createWindow = false, .folderLabel = label});
        h.folder.insertOrder("sifkom, rbr, pl_opis", "'1', 1, 'Đorđe'");
        h.createWindow();
        EXPECT_TRUE(h.dialogs.shown.empty()) << label;
        EXPECT_EQ(h.column("pl_opis"), std::vector<std::string>{"Đorđe"}) << label;
        // Button2 adds an order, which shows that the folder's database can be written as well as
        // read: 1 stored before plus 1 added makes 2.
        testsupport::click(h.w().Button2);
        EXPECT_TRUE(h.dialogs.errors().empty()) << label;
        EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2") << label;
    }
    // Skipping comes only after the loop, so failures from the names that were tried still count.
    if (!outside.empty())
        GTEST_SKIP() << "Firebird for Windows opens its files in the system's code page, which "
                        "lacks letters of:"
                     << outside;
}

TEST(Startup, GridColumnsGrowWithTheFontsSoAmountsStayReadable) {
    // The widths of the second case are those of the first times 1920 / 1024 = 1.875, rounded: 50
    // gives 93.75 and so 94, 85 gives 159.375 and so 159. The third shows that the other two
    // metrics widen the columns too: by screen width alone 50 would become about 67, but 84 is
    // expected.
    struct Case {
        mainwindow::ScreenMetrics screen;
        std::vector<int> widths;
    } cases[] = {
        {{1024, 96, 96}, {50, 30, 150, 150, 85}},
        {{1920, 96, 96}, {94, 56, 281, 281, 159}},
        {{1366, 120, 120}, {84, 51, 250, 250, 141}},
    };
    for (const Case& c : cases) {
        WindowHarness h({.createWindow = false});
        h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'1', 1, 'Preduzeće', 156000");
        h.createWindow(c.screen);
        std::vector<int> widths;
        widths.reserve(5);
        for (int i = 0; i < 5; ++i)
            widths.push_back(h.w().DBGrid1->columnWidth(i));
        EXPECT_EQ(widths, c.widths) << c.screen.width;
        // The amount fits its column in the grid's own font.
        QAbstractItemModel* model = h.w().DBGrid1->model();
        const QString amount = model->data(model->index(0, 4)).toString();
        // Measured with the grid's actual font, since the expected widths alone would not show
        // whether the text fits.
        EXPECT_LT(QFontMetrics(h.w().DBGrid1->font()).horizontalAdvance(amount),
                  h.w().DBGrid1->columnWidth(4))
            << c.screen.width;
    }
}

TEST(Startup, MissingTableShowsTheErrorAndTheWindowStillOpens) {
    // The database exists but has no table, so connecting succeeds and only opening the list
    // fails. That is why the connection is up below while the query is closed.
    WindowHarness h({.schema = testsupport::Schema::None});
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_TRUE(h.dialogs.errors()[0].contains(QStringLiteral("VIRMAN")));
    EXPECT_TRUE(h.w().ZConnection1.connected());
    EXPECT_FALSE(h.w().ZQuery1.isOpen());
}

TEST(Startup, PasswordInAFileOthersCanReadIsIgnoredWithAReason) {
    WindowHarness h({.createWindow = false});
    {
        // The inner block closes the stream, so the file is complete before its permissions are
        // changed and the window reads it.
        std::ofstream ini(h.folder.file("connection.ini"));
        ini << "[firebird]\n";
        // This file takes the place of the folder's settings, so when the tests run on a server
        // its address and database have to be written again.
        if (const auto& server = testsupport::testServer())
            ini << "Host=" << server->host << "\nPort=" << server->port
                << "\nDatabase=" << h.folder.databasePath() << "\n";
        ini << "User=SYSDBA\nPassword=hunter2\n";
    }
    testsupport::openToOthers(h.folder.file("connection.ini"));
    h.createWindow();
    // A server then refuses the login without a password: its warning follows.
    ASSERT_EQ(h.dialogs.messages().size(), testsupport::onServer() ? 2u : 1u);
    EXPECT_TRUE(h.dialogs.messages()[0].contains(QStringLiteral("connection.ini")));
    EXPECT_FALSE(h.dialogs.messages()[0].contains(QStringLiteral("hunter2")));
    // The password must be dropped from the settings in use, not only left out of the message.
    EXPECT_TRUE(h.w().connectionSettings().password.empty());
}

TEST(Panels, BannerRunsTheStartLineAndOtherPanelsDoNothing) {
    WindowHarness h;
#ifndef _WIN32
    // A stand-in desktop opener records the address it was given.
    std::ofstream opener(h.folder.file("xdg-open"));
    // The script writes to a relative name, so the address lands in the folder where the program
    // is running, and the test looks for it in the harness's folder.
    opener << "#!/bin/sh\necho \"$1\" > opened.txt\n";
    // Closed before it is run, because Linux refuses to execute a file that is still open for
    // writing.
    opener.close();
    std::filesystem::permissions(h.folder.file("xdg-open"), std::filesystem::perms::owner_all);
    // The harness's folder goes first in PATH, so this opener is found before one installed on the
    // system.
    std::string path = h.folder.path() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    h.w().Panel3Click(h.w().Panel3);
    // The file exists before the opener has written into it: wait for its content.
    for (int i = 0; i < 200 && slurp(h.folder.file("opened.txt")).empty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(slurp(h.folder.file("opened.txt")), "https://talupex.example.org\n");
    EXPECT_FALSE(std::filesystem::exists(h.folder.file("a.bat")));
#endif
    // These handlers are called without a sender, and none of them may show a dialog.
    h.w().Panel1Click(nullptr);
    h.w().Panel2Click(nullptr);
    h.w().Panel6Click(nullptr);
    EXPECT_TRUE(h.dialogs.shown.empty());
#ifndef _WIN32
    // Without a desktop opener the user is told what could not be run.
    {
        std::filesystem::remove(h.folder.file("xdg-open"));
        // Copied into a string, because the pointer from getenv need not stay valid once setenv
        // changes the variable.
        const std::string saved = std::getenv("PATH");
        // PATH is now this folder alone, so an opener installed on the system cannot be found
        // either.
        setenv("PATH", h.folder.path().c_str(), 1);
        // Called through deliver so that the failure ends up among the shown errors, where the
        // checks look for it.
        h.w().deliver([&] { h.w().Panel3Click(h.w().Panel3); });
        // Restored before the checks, because a failing ASSERT leaves the test at once and would
        // keep the narrowed PATH for the tests after it.
        setenv("PATH", saved.c_str(), 1);
        ASSERT_EQ(h.dialogs.errors().size(), 1u);
        EXPECT_TRUE(h.dialogs.errors()[0].contains(QStringLiteral("nije pronađen")));
        h.dialogs.shown.clear();
    }
#endif
    // In a folder where a.bat cannot be written the banner shows the I/O error.
    std::filesystem::create_directory(h.folder.file("a.bat"));
    h.w().deliver([&] { h.w().Panel3Click(h.w().Panel3); });
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
#ifdef _WIN32
    // Placed last so that the checks above also run on Windows; a failure among them is still
    // reported.
    GTEST_SKIP() << "only the other panels and an a.bat that cannot be written: the start line "
                    "goes to the system's own browser, for which no stand-in can be put";
#endif
}

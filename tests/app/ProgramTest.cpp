// The whole program as it runs for the user: real message boxes (answered as they open),
// the real termination path, and the real binary for the system's signals.
#include "app/Program.h"

#include "AdminTool.h"
#include "DroppingServer.h"
#include "ModalAnswers.h"
#include "TempDatabase.h"
#include "platform/Installation.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#ifdef _WIN32
#include "platform/TerminationHandle.h"

#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using testsupport::AdminProcess;
using testsupport::ModalAnswers;
using testsupport::Request;

namespace {

QApplication& application() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Closes the window if the program is still serving it long after it should have ended;
// only there so that a fault fails the test instead of hanging it.
struct HangGuard {
    QTimer timer;
    bool fired = false;
    explicit HangGuard(int ms) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            fired = true;
            QApplication::closeAllWindows();
        });
        timer.start(ms);
    }
};

// Runs the program with these answers; true when it went on to serve its window (which is
// then closed once every answer is used).
bool runServed(ModalAnswers& answers) {
    bool served = false;
    answers.whenIdle = [&served](QWidget* window) {
        served = window != nullptr;
        QApplication::closeAllWindows();
    };
    EXPECT_EQ(app::runProgram(application()), 0);
    return served;
}

} // namespace

TEST(Program, InstallChoiceEndsTheProgramBeforeTheWindowIsServed) {
    if (testsupport::onServer())
        GTEST_SKIP() << "the install choice prepares a local folder";
    testsupport::TempDir dir;
    testsupport::CurrentDirectory cwd(dir.path());
    ModalAnswers answers;
    answers.then(ModalAnswers::ok()); // the warning
    answers.then(ModalAnswers::click(QStringLiteral("Instaliraj server")));
    answers.then(ModalAnswers::ok()); // the restart message, and nothing after it
    EXPECT_FALSE(runServed(answers));
    ASSERT_EQ(answers.texts.size(), 3) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(answers.texts[2], QStringLiteral("Ponovo pokrenite program "));
    EXPECT_EQ(answers.unplanned, 0);
    // The folder is ready for the restart.
    EXPECT_TRUE(fs::is_regular_file(dir.file("talupex.fdb")));
    if (platform::programClientLibrary()) { // the program's own serves the folder (Windows)
        EXPECT_FALSE(fs::exists(dir.file(std::string(platform::clientLibraryName()))));
    } else {
        EXPECT_TRUE(fs::is_symlink(dir.file("libfbclient.so")));
    }
    EXPECT_TRUE(fs::is_regular_file(dir.file("vir01.lrf")));
}

TEST(Program, BootstrapShowsEveryMessageThenEndsTheProgram) {
    testsupport::TempWorkingFolder folder(testsupport::Schema::None);
    testsupport::CurrentDirectory cwd(folder.path());
    ModalAnswers answers;
    answers.then(ModalAnswers::ok()); // start-up: the table is missing
    std::unique_ptr<HangGuard> guard;
    answers.whenIdle = [&](QWidget* window) {
        ASSERT_TRUE(window);
        for (int i = 0; i < 3; ++i)
            answers.then(ModalAnswers::ok());
        guard = std::make_unique<HangGuard>(10000);
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Button1"));
        // Clicked from the loop, not from inside the answering timer.
        QTimer::singleShot(0, button, &QPushButton::click);
    };
    EXPECT_EQ(app::runProgram(application()), 0);
    ASSERT_TRUE(guard);
    EXPECT_FALSE(guard->fired) << "the window was still served";
    ASSERT_EQ(answers.texts.size(), 4) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(answers.texts[1].startsWith(QStringLiteral("KREIRANA JE TABELA VIRMAN")));
    EXPECT_EQ(answers.texts[2], QStringLiteral("GENERISANJE VIRMAN GENERATORA - KRAJ !!!"));
    EXPECT_EQ(answers.texts[3], QStringLiteral("GENERISANJE VIRMAN TRIGERA - KRAJ !!!"));
}

TEST(Program, QuestionClosedWithoutAButtonGoesOn) {
    // Escape and the close button of the real question both answer "go on".
    for (const auto& close : {ModalAnswers::escape(), ModalAnswers::closeWindow()}) {
        testsupport::TempWorkingFolder folder;
        testsupport::CurrentDirectory cwd(folder.path());
        testsupport::removeClientLibrary(folder);
        ModalAnswers answers;
        answers.then(ModalAnswers::ok());
        answers.then(close);
        answers.then(ModalAnswers::ok()); // the probe's error
        EXPECT_TRUE(runServed(answers));
        EXPECT_EQ(answers.texts.size(), 3);
        EXPECT_EQ(answers.unplanned, 0);
    }
}

namespace {

// Waits for the program to end; kills it when it does not, and says so.
bool ended(AdminProcess& program) {
    if (program.endsWithin(std::chrono::seconds(30)))
        return true;
    program.send(Request::Kill);
    return false;
}

// A termination request to this process, as the system brings one.
void requestTermination() {
#ifdef _WIN32
    // What the console handler does on Ctrl+C (a console event would reach every process
    // that shares this console).
    platform::detail::noteTerminationRequest();
    ::SetEvent(platform::detail::terminationHandle());
#else
    ::kill(::getpid(), SIGTERM);
#endif
}

} // namespace

TEST(Program, TerminationSignalsEndItAsClosingTheWindowDoes) {
    if (testsupport::onServer())
        GTEST_SKIP() << "watches the embedded database file";
#ifdef __SANITIZE_ADDRESS__
    // Under the sanitizers the child's exit status is the runtime's, not the program's.
    GTEST_SKIP() << "checks the exit status of the program built without sanitizers";
#endif
    const struct {
        Request request;
        const char* name;
    } requests[] = {
#ifdef _WIN32
        // The program has no console for Ctrl+C: taskkill's request is what comes.
        {Request::CloseWindows, "WM_CLOSE"},
#else
        {Request::Terminate, "SIGTERM"},
        {Request::Interrupt, "SIGINT"},
        {Request::Hangup, "SIGHUP"},
#endif
    };
    for (const auto& [request, signal] : requests) {
        testsupport::TempWorkingFolder folder;
        folder.insertOrder("sifkom, rbr", "'1', 1");
        const std::string database = fs::canonical(folder.file("talupex.fdb")).string();
        AdminProcess program(TALUPEX_PROGRAM, folder.path(), {});
        // Up once the main connection holds the database: the probe holds it only for a
        // moment, the main connection for good.
        bool up = false;
        for (int i = 0, held = 0; i < 3000 && !up; ++i) {
            held = program.holds(database) ? held + 1 : 0;
            up = held >= 50;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!up)
            program.send(Request::Kill);
        ASSERT_TRUE(up) << signal;
        const bool sent = program.send(request);
        if (!sent)
            program.send(Request::Kill);
        ASSERT_TRUE(sent) << signal;
        const bool end = ended(program);
        const testsupport::ToolRun run = program.wait();
        ASSERT_TRUE(end) << "still running after " << signal << "; it said:\n" << run.err;
        EXPECT_EQ(run.status, 0) << signal << "; it said:\n" << run.err;
        // Detached: the database opens again and holds its order.
        EXPECT_EQ(folder.scalar("select count(*) from virman"), "1");
    }
}

// A termination request while a print button's report is being prepared ends the program
// at once: the preparation stops at its next row and nothing is shown.
TEST(Program, TerminationStopsAReportBeingPrepared) {
    testsupport::TempWorkingFolder folder;
    folder.insertOrder("sifkom, rbr", "'1', 1");
    testsupport::CurrentDirectory cwd(folder.path());
    // vir01.lrf whose data never end: a million virtual rows over a million.
    fs::copy_file(TALUPEX_TEST_FIXTURES "/report/fixtures/endless.lrf", folder.file("vir01.lrf"));
    ModalAnswers answers;
    bool clicked = false;
    answers.whenIdle = [&](QWidget* window) {
        ASSERT_TRUE(window);
        if (clicked)
            return;
        clicked = true;
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Button6"));
        ASSERT_TRUE(button);
        QTimer::singleShot(0, button, &QPushButton::click);
        // Comes while the preparation runs: only its own event handling can see it.
        QTimer::singleShot(1500, [] { requestTermination(); });
    };
    EXPECT_EQ(app::runProgram(application()), 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answers.unplanned, 0) << answers.texts.join(QLatin1Char('|')).toStdString();
}

// While start-up waits for a server that drops the connection, a termination request ends
// the program at once instead of after the system's minutes.
TEST(Program, TerminationEndsTheWaitForAServerThatDropsConnections) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "checks the exit status of the program built without sanitizers";
#endif
#ifdef _WIN32
    GTEST_SKIP() << "before its window a program without a console gets no termination "
                    "request on Windows (taskkill then needs /F)";
#endif
    const testsupport::DroppingServer server;
    testsupport::TempDir folder;
    std::ofstream(folder.file("connection.ini"))
        << "[firebird]\nHost=127.0.0.1\nPort=" << server.port() << "\nConnectTimeout=600\n";
    AdminProcess program(TALUPEX_PROGRAM, folder.path(), {});
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const bool sent = program.send(Request::Terminate);
    if (!sent)
        program.send(Request::Kill);
    ASSERT_TRUE(sent);
    const auto signalled = std::chrono::steady_clock::now();
    const bool end = ended(program);
    const testsupport::ToolRun run = program.wait();
    ASSERT_TRUE(end) << run.err;
    // The system would wait over two minutes; the bound only tells that from ours.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(20));
    EXPECT_EQ(run.status, 0) << run.err;
}

// The whole program as it runs for the user: real message boxes (answered as they open),
// the real termination path, and the real binary for the system's signals.
#include "app/Program.h"

#include "DroppingServer.h"
#include "ModalAnswers.h"
#include "TempDatabase.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ModalAnswers;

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
    EXPECT_TRUE(fs::is_symlink(dir.file("libfbclient.so")));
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
        fs::remove(folder.file("libfbclient.so"));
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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool holdsFile(pid_t pid, const std::string& path) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError) == path)
            return true;
    }
    return false;
}

// The real program started in `folder`; what it says goes to program.log there, for the
// test to show when it fails.
pid_t startProgram(const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) == 0 && freopen("program.log", "w", stderr) != nullptr)
            execl(TALUPEX_PROGRAM, TALUPEX_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits for the child to end; kills it when it does not, and says so.
bool ended(pid_t pid, int& status) {
    for (int i = 0; i < 3000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

} // namespace

TEST(Program, TerminationSignalsEndItAsClosingTheWindowDoes) {
    if (testsupport::onServer())
        GTEST_SKIP() << "watches the embedded database file";
#ifdef __SANITIZE_ADDRESS__
    // Under the sanitizers the child's exit status is the runtime's, not the program's.
    GTEST_SKIP() << "checks the exit status of the program built without sanitizers";
#endif
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        testsupport::TempWorkingFolder folder;
        folder.insertOrder("sifkom, rbr", "'1', 1");
        const std::string database = fs::canonical(folder.file("talupex.fdb")).string();
        const pid_t pid = startProgram(folder.path());
        ASSERT_GE(pid, 0);
        // Up once the main connection holds the database: the probe holds it only for a
        // moment, the main connection for good.
        bool up = false;
        for (int i = 0, held = 0; i < 3000 && !up; ++i) {
            held = holdsFile(pid, database) ? held + 1 : 0;
            up = held >= 50;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(up) << signal;
        kill(pid, signal);
        int status = 0;
        ASSERT_TRUE(ended(pid, status)) << "still running after signal " << signal << "; it said:\n"
                                        << slurp(folder.file("program.log"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "signal " << signal << " status " << status << "; it said:\n"
            << slurp(folder.file("program.log"));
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
        QTimer::singleShot(1500, [] { ::kill(::getpid(), SIGTERM); });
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
    const testsupport::DroppingServer server;
    testsupport::TempDir folder;
    std::ofstream(folder.file("connection.ini"))
        << "[firebird]\nHost=127.0.0.1\nPort=" << server.port() << "\nConnectTimeout=600\n";
    const pid_t pid = startProgram(folder.path());
    ASSERT_GE(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    int status = 0;
    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_TRUE(ended(pid, status)) << slurp(folder.file("program.log"));
    // The system would wait over two minutes; the bound only tells that from ours.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(20));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << status << ": " << slurp(folder.file("program.log"));
}

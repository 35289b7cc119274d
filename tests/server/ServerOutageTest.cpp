// The server stops in the middle of work and comes back. Needs a test server the test may
// stop and start: TALUPEX_TEST_SERVER_CONTROL names a command taking "stop" or "start".
// Runs alone (RUN_SERIAL): every other test on the server would fail meanwhile.
#include "SystemFacts.h"
#include "WindowHarness.h"
#include "platform/TcpReach.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>
#include <thread>

using testsupport::click;
using testsupport::noWindow;
using testsupport::WindowHarness;

namespace {

// Stops or starts the server; true once its port says it is so.
bool control(const char* action) {
    const char* command = std::getenv("TALUPEX_TEST_SERVER_CONTROL");
    if (!testsupport::runCommand(command, action))
        return false;
    const store::ConnectionSettings& server = *testsupport::testServer();
    const bool running = std::string_view(action) == "start";
    for (int i = 0; i < 50; ++i) {
        const bool answers =
            platform::reachTcp(server.host, server.port ? server.port : 3050,
                               std::chrono::seconds(2)) == platform::TcpReach::Reached;
        if (answers == running)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// The server runs again when the test ends, however it ends: other tests need it.
struct RestartAtEnd {
    ~RestartAtEnd() { control("start"); }
};

} // namespace

TEST(ServerOutage, EveryActionFailsClearlyAndANewStartWorksOnceTheServerIsBack) {
    const char* command = std::getenv("TALUPEX_TEST_SERVER_CONTROL");
    if (!testsupport::onServer() || !command || !*command)
        GTEST_SKIP() << "needs a test server this test may stop and start";

    WindowHarness h(noWindow());
    h.folder.insertOrder("sifkom, rbr, pl_opis", "'1', 1, 'Prvi'");
    h.folder.insertOrder("sifkom, rbr, pl_opis", "'2', 1, 'Drugi'");
    h.createWindow();
    ASSERT_TRUE(h.dialogs.shown.empty());
    click(h.w().Button2); // some work first
    ASSERT_TRUE(h.dialogs.errors().empty());

    RestartAtEnd restart;
    ASSERT_TRUE(control("stop"));
    // Delete first: after a failed add the new row is only local, and deleting it needs
    // no server.
    // Printing after the failed filter finds the list closed and says so instead.
    struct Action {
        const char* name;
        std::function<void()> run;
        QString says;
    } actions[] = {
        {"delete", [&] { click(h.w().Button3); }, QStringLiteral("server")},
        {"add", [&] { click(h.w().Button2); }, QStringLiteral("server")},
        {"duplicate", [&] { click(h.w().Button9); }, QStringLiteral("server")},
        {"confirm/refresh", [&] { click(h.w().Button4); }, QStringLiteral("server")},
        {"filter", [&] { h.w().Edit3->setText(QStringLiteral("pr")); }, QStringLiteral("server")},
        {"print file", [&] { click(h.w().Button5); }, QStringLiteral("lista nije otvorena")},
        {"new window", [&] { h.createWindow(); }, QStringLiteral("server")},
    };
    for (const Action& a : actions) {
        h.dialogs.shown.clear();
        a.run();
        const auto errors = h.dialogs.errors();
        ASSERT_FALSE(errors.empty()) << a.name;
        for (const QString& e : errors)
            EXPECT_TRUE(e.contains(a.says, Qt::CaseInsensitive))
                << a.name << ": " << e.toStdString();
    }

    ASSERT_TRUE(control("start"));
    h.dialogs.shown.clear();
    h.createWindow();
    EXPECT_TRUE(h.dialogs.shown.empty());
    EXPECT_EQ(h.column("pl_opis").size(), 3u);
    click(h.w().Button2);
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "4");
}

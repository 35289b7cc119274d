// Two desks over one database at once: each window has its own connection, as two
// programs on two machines would. On a test server these run against the real server.
#include "WindowHarness.h"
#include "widgets/DBEdit.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using testsupport::click;
using testsupport::noWindow;
using testsupport::WindowHarness;

namespace {

// One more desk over the harness's working folder (its current directory).
struct Desk {
    testsupport::RecordingDialogs dialogs;
    testsupport::RecordingPreview preview;
    testsupport::RecordingReportErrors reportErrors{dialogs};
    std::unique_ptr<mainwindow::Tfmain> window;

    Desk() {
        mainwindow::Services services;
        services.dialogs = &dialogs;
        services.requestTermination = [] {};
        services.preview = &preview;
        services.reportErrors = &reportErrors;
        window = std::make_unique<mainwindow::Tfmain>(services);
    }
    mainwindow::Tfmain& w() { return *window; }
    db::Query& list() { return window->ZQuery1; }
    std::string currentId() { return list().fieldText("id"); }
};

// Types into a bound edit the way a user does: focus, select all, keys.
void type(widgets::DBEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

const QString kConflict = QStringLiteral("izmenjen ili obrisan na drugom mestu");

} // namespace

TEST(TwoDesks, AddAndDuplicateAtOnceEachKeepsItsOwnNewOrderCurrent) {
    WindowHarness h(noWindow());
    Desk a, b;
    ASSERT_TRUE(a.dialogs.shown.empty());
    ASSERT_TRUE(b.dialogs.shown.empty());
    if (testsupport::onServer()) {
        ASSERT_NE(a.w().ZConnection1.connectionString().find(':'), std::string::npos);
    }

    std::set<long> all;
    std::set<long> mine[2];
    Desk* desks[2] = {&a, &b};
    auto stored = [&](int d, const char* what, int round) {
        Desk& desk = *desks[d];
        ASSERT_TRUE(desk.dialogs.errors().empty()) << what << " round " << round;
        ASSERT_EQ(desk.list().state(), db::QueryState::Browse);
        const long id = std::stol(desk.currentId());
        // A new identifier, newer than any seen, and the desk's own order.
        ASSERT_TRUE(all.empty() || id > *all.rbegin()) << what << " round " << round;
        // Not the other desk's order stored a moment ago, nor any earlier one.
        ASSERT_EQ(mine[1 - d].count(id), 0u) << what << " round " << round;
        ASSERT_TRUE(all.insert(id).second) << "repeated id " << id;
        mine[d].insert(id);
    };
    constexpr int kRounds = 500;
    for (int round = 0; round < kRounds; ++round) {
        click(a.w().Button2);
        stored(0, "add A", round);
        click(b.w().Button2);
        stored(1, "add B", round);
        const std::string sourceA = a.list().fieldText("pl_opis");
        click(a.w().Button9);
        stored(0, "duplicate A", round);
        ASSERT_EQ(a.list().fieldText("pl_opis"), sourceA);
        click(b.w().Button9);
        stored(1, "duplicate B", round);
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(mine[0].size(), 2u * kRounds);
    EXPECT_EQ(mine[1].size(), 2u * kRounds);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), std::to_string(4 * kRounds));
    EXPECT_EQ(h.folder.scalar("select count(distinct id) from virman"),
              std::to_string(4 * kRounds));
    // Every order either desk made is in the table: none lost, none doubled.
    EXPECT_EQ(h.folder.scalar("select min(id) from virman"), std::to_string(*all.begin()));
    EXPECT_EQ(h.folder.scalar("select max(id) from virman"), std::to_string(*all.rbegin()));
    EXPECT_EQ(h.folder.scalar("select max(id) - min(id) + 1 from virman"),
              std::to_string(4 * kRounds));
}

TEST(TwoDesks, EditOfAnOrderTheOtherDeskChangedOrDeletedIsRefusedAndNothingIsLost) {
    enum class Other { Deletes, Edits };
    for (Other other : {Other::Deletes, Other::Edits}) {
        SCOPED_TRACE(other == Other::Deletes ? "deleted meanwhile" : "changed meanwhile");
        WindowHarness h(noWindow());
        h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'1', 1, 'Prvi', 10");
        h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'2', 1, 'Drugi', 20");
        Desk a, b;
        a.w().show();
        b.w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a.w()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.w()));
        ASSERT_EQ(a.list().fieldText("pl_opis"), "Prvi");
        ASSERT_EQ(b.list().fieldText("pl_opis"), "Prvi");

        // Desk A starts typing; desk B meanwhile deletes the order or stores its own change.
        type(a.w().DBEdit4, QStringLiteral("55.5"));
        ASSERT_EQ(a.list().state(), db::QueryState::Edit);
        if (other == Other::Deletes) {
            click(b.w().Button3);
        } else {
            type(b.w().DBEdit4, QStringLiteral("77"));
            click(b.w().Button4);
        }
        ASSERT_TRUE(b.dialogs.errors().empty());

        click(a.w().Button4);
        ASSERT_EQ(a.dialogs.errors().size(), 1u);
        EXPECT_TRUE(a.dialogs.errors()[0].contains(kConflict))
            << a.dialogs.errors()[0].toStdString();
        // Not overwritten: the other desk's result stands.
        EXPECT_EQ(h.folder.scalar("select count(*) from virman where pl_opis = 'Prvi'"),
                  other == Other::Deletes ? "0" : "1");
        if (other == Other::Edits) {
            EXPECT_EQ(h.folder.scalar("select iznos from virman where pl_opis = 'Prvi'"), "77");
        }
        // The editing desk keeps what it typed, still editing, and its list.
        EXPECT_EQ(a.list().state(), db::QueryState::Edit);
        EXPECT_EQ(a.w().DBEdit4->text(), QStringLiteral("55.5"));
        EXPECT_EQ(a.list().fieldText("iznos"), "55.5");
        EXPECT_EQ(a.list().recordCount(), 2u);
        EXPECT_EQ(h.folder.scalar("select iznos from virman where pl_opis = 'Drugi'"), "20");
        // After refreshing the list (the message's advice), the edit can be made again.
        a.list().cancel();
        a.dialogs.shown.clear();
        click(a.w().Button4);
        EXPECT_TRUE(a.dialogs.errors().empty());
        type(a.w().DBEdit4, QStringLiteral("66"));
        click(a.w().Button4);
        EXPECT_TRUE(a.dialogs.errors().empty());
        EXPECT_EQ(h.folder.scalar("select count(*) from virman where iznos = 66"), "1");
    }
}

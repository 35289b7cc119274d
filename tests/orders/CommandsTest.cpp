/*
 * Presses the window's buttons for adding, copying, deleting and refreshing orders, and compares
 * the window's view with the stored one: ZQuery1 gives the current row and its state,
 * h.folder.scalar what the database holds. A value set with setFieldText or a row begun with
 * append stays pending until a command stores or drops it, and several tests turn on that moment.
 * Rows inserted through h.folder while the window is open appear only when the list is read again.
 * The last two tests work below the buttons, with a query listener and with a walk over the rows.
 */
#include "orders/Commands.h"

#include "WindowHarness.h"
#include "db/DatabaseError.h"
#include "orders/Filter.h"
#include "orders/OrderList.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::click;
using testsupport::WindowHarness;

TEST(AddCommand, StoresDefaultsWithAnEmptyPayerAccountAndMakesItCurrent) {
    WindowHarness h;
    click(h.w().Button2);
    ASSERT_TRUE(h.dialogs.errors().empty());
    db::Query& q = h.w().ZQuery1;
    EXPECT_EQ(q.recordCount(), 1u);
    // The only row has id 2, so an id says nothing about the number of orders; other tests ask the
    // database for min(id) or max(id) instead.
    EXPECT_EQ(q.fieldText("id"), "2");
    EXPECT_EQ(q.fieldText("pl_tr"), "");
    // Compared exactly, so blanks count: pl_pnb11 is one space, not an empty text, and mestodat
    // ends in two spaces.
    const std::pair<const char*, const char*> defaults[] = {{"rbr", "0"},
                                                            {"sifkom", "0"},
                                                            {"pl_opis", "."},
                                                            {"sv_opis", "."},
                                                            {"pr_opis", "."},
                                                            {"pr_tr", "000-0000000000000-00"},
                                                            {"pl_pnb11", " "},
                                                            {"pr_pnb22", " "},
                                                            {"sifpl", "2__"},
                                                            {"valuta", "RSD"},
                                                            {"iznos", "0"},
                                                            {"pr_sifra", "0"},
                                                            {"mestodat", "Dodavuri  "}};
    for (const auto& [column, value] : defaults)
        EXPECT_EQ(q.fieldText(column), value) << column;
    // In Firebird an empty text is not null, and pl_tr = '' does not match null, so this proves
    // that an empty text was stored.
    EXPECT_EQ(
        h.folder.scalar("select count(*) from virman where pl_tr = '' and datum = current_date"),
        "1");
    EXPECT_EQ(q.sql(), std::string(orders::kOrderListSql) + "\r\n");
}

TEST(AddCommand, ShowsAllOrdersWithTheNewOneCurrentWhileTheEditsKeepTheirFilter) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, pl_opis", "'5', 'Marko'");
    h.folder.insertOrder("sifkom, pl_opis", "'5', 'Janko'");
    h.createWindow();
    // The filter runs as soon as the text is set: "mar" finds Marko and not Janko, which leaves 1
    // row.
    h.w().Edit3->setText(QStringLiteral("mar"));
    EXPECT_EQ(h.column("pl_opis").size(), 1u);
    click(h.w().Button2);
    click(h.w().Button2);
    EXPECT_EQ(h.w().Edit3->text(), QStringLiteral("mar"));
    // Two orders from before and two added make 4, although the edit still holds "mar": adding
    // shows the whole list without touching the edits.
    EXPECT_EQ(h.column("pl_opis").size(), 4u);
    EXPECT_EQ(h.w().ZQuery1.fieldText("id"),
              std::to_string(std::stoi(h.folder.scalar("select max(id) from virman"))));
    // The two added orders are picked out by their empty payer account. A difference of 1 means
    // that each click used up one id.
    EXPECT_EQ(h.folder.scalar("select max(id) - min(id) from virman where pl_tr = ''"), "1");
}

TEST(DuplicateCommand, CopiesExactlyTheSevenColumns) {
    WindowHarness h({.createWindow = false});
    // The columns that must not be copied hold values unlike the defaults, such as 99.99 against 0
    // and EUR against RSD, so copying one too many would be noticed. The copied texts carry
    // Cyrillic letters and a line break, which must survive.
    h.folder.insertOrder(
        "sifkom, rbr, pl_opis, sv_opis, pr_opis, pl_tr, pr_tr, pr_pnb21, pr_pnb22, iznos, sifpl, "
        "valuta, pl_pnb11, pl_pnb12, mestodat, datum",
        "'7', 3, 'Платилац Čedomir', 'Svrha', 'Primalac\r\nd.o.o.', '160-1-11', '170-2-22', '97', "
        "'12-345', 99.99, '221', 'EUR', '11', '999', 'Beograd', '2016-01-05'");
    h.createWindow();
    click(h.w().Button9);
    ASSERT_TRUE(h.dialogs.errors().empty());
    db::Query& q = h.w().ZQuery1;
    EXPECT_EQ(q.recordCount(), 2u);
    EXPECT_EQ(q.fieldText("id"), h.folder.scalar("select max(id) from virman"));
    const char* copied[] = {"pl_opis", "sv_opis",  "pr_opis", "pl_tr",
                            "pr_tr",   "pr_pnb21", "pr_pnb22"};
    // Ids grow, so the order stored before the copy has the lowest one.
    std::string source = h.folder.scalar("select min(id) from virman");
    for (const char* c : copied)
        EXPECT_EQ(h.folder.scalar(std::string("select ") + c +
                                  " from virman where id = " + q.fieldText("id")),
                  h.folder.scalar(std::string("select ") + c + " from virman where id = " + source))
            << c;
    const std::pair<const char*, const char*> defaults[] = {
        {"iznos", "0"}, {"sifpl", "2__"},  {"valuta", "RSD"}, {"sifkom", "0"},
        {"rbr", "0"},   {"pl_pnb11", " "}, {"pl_pnb12", " "}, {"mestodat", "Dodavuri  "}};
    for (const auto& [column, value] : defaults)
        EXPECT_EQ(q.fieldText(column), value) << column;
    // The source is dated 2016, so exactly one order with today's date means that the copy got a
    // new date and the source kept its own.
    EXPECT_EQ(h.folder.scalar("select count(*) from virman where datum = current_date"), "1");
}

TEST(DuplicateCommand, OnAnEmptyListStoresEmptyTexts) {
    WindowHarness h;
    click(h.w().Button9);
    ASSERT_TRUE(h.dialogs.errors().empty());
    // In SQL, joining null to a text gives null, so this result also proves that the three texts
    // are empty and not null.
    EXPECT_EQ(h.folder.scalar(
                  "select pl_opis || '|' || pr_tr || '|' || pr_pnb21 || '|' || sifpl from virman"),
              "|||2__");
}

TEST(DuplicateCommand, PendingEditsOfTheSourceAreStoredAndCopied) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("pl_opis", "'old'");
    h.createWindow();
    h.w().ZQuery1.setFieldText("pl_opis", "new");
    click(h.w().Button9);
    // Both rows must say "new". A copy made from the stored row, before the pending edit was
    // written, would still say "old".
    EXPECT_EQ(h.folder.scalar("select count(*) from virman where pl_opis = 'new'"), "2");
}

TEST(DeleteCommand, DropsAnUnpostedRowAndRefusesOnAnEmptyList) {
    WindowHarness h;
    // With no row to delete the button reports an error instead of silently doing nothing.
    click(h.w().Button3);
    ASSERT_EQ(h.dialogs.errors().size(), 1u);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "0");
    h.folder.insertOrder("rbr", "1");
    click(h.w().Button4); // re-read
    h.w().ZQuery1.append();
    // The first click only drops the row begun by append, so the stored order is still there; the
    // second click deletes that one.
    click(h.w().Button3);
    EXPECT_EQ(h.w().ZQuery1.state(), db::QueryState::Browse);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "1");
    click(h.w().Button3);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "0");
    // Still the one error from the empty list: neither later deletion added another.
    EXPECT_EQ(h.dialogs.errors().size(), 1u);
}

TEST(ConfirmRefresh, WithATextFilterClearsItAndKeepsTheCurrentOrder) {
    WindowHarness h({.createWindow = false});
    for (const char* p : {"Ana", "Boban", "Ceca", "Dana"})
        h.folder.insertOrder("sifkom, pl_opis", std::string("'1', '") + p + "'");
    h.folder.insertOrder("sifkom, pl_opis", "'5000', 'Zoran'");
    h.createWindow();
    h.w().Edit3->setText(QStringLiteral("an"));
    h.w().ZQuery1.next(); // Dana
    // The id is remembered because the row's position changes once the filter is gone.
    std::string id = h.w().ZQuery1.fieldText("id");
    // Left pending on purpose: the refresh must store it before reading the list again, or the
    // text would be lost.
    h.w().ZQuery1.setFieldText("sv_opis", "izmena");
    click(h.w().Button4);
    EXPECT_EQ(h.w().Edit3->text(), QStringLiteral("*"));
    EXPECT_EQ(h.w().ZQuery1.fieldText("id"), id);
    EXPECT_EQ(h.w().ZQuery1.fieldText("sv_opis"), "izmena");
    // Five orders are stored, but the client code 5000 lies outside the range, which leaves the
    // four of client 1.
    EXPECT_EQ(h.column("pl_opis").size(), 4u) << "the range alone filters now";
}

TEST(ConfirmRefresh, WithoutATextFilterRereadsAndShowsTheFirstRow) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("rbr", "1");
    h.folder.insertOrder("rbr", "2");
    h.createWindow();
    // Moves off the first row, so that a refresh which kept the position would be noticed. Without
    // a text filter the list starts again at its top, where the new order with rbr 0 now stands.
    h.w().ZQuery1.next();
    h.folder.insertOrder("rbr", "0");
    click(h.w().Button4);
    EXPECT_EQ(h.w().ZQuery1.fieldText("rbr"), "0");
    EXPECT_EQ(h.column("rbr").size(), 3u);

    // An unposted new row from the grid is stored the same way.
    h.w().ZQuery1.append();
    h.w().ZQuery1.setFieldText("pl_opis", "iz mreže");
    click(h.w().Button4);
    EXPECT_EQ(h.folder.scalar("select count(*) from virman where pl_opis = 'iz mreže'"), "1");
}

TEST(ConfirmRefresh, OnAnEmptyListShowsTheFirstRowOfTheRereadList) {
    WindowHarness h;
    h.w().Edit3->setText(QStringLiteral("nothing"));
    // Inserted after the list was opened and filtered, so the list is empty at the click and there
    // is no current order to return to.
    h.folder.insertOrder("rbr", "1");
    click(h.w().Button4);
    EXPECT_TRUE(h.dialogs.errors().empty());
    EXPECT_EQ(h.w().ZQuery1.fieldText("rbr"), "1");
}

TEST(AddOrder, AnotherDesksInsertBetweenOurPostAndTheReloadDoesNotTakeOurPlace) {
    WindowHarness h;
    // A connection of its own, so that its insert is independent of the window's.
    auto otherDesk = h.folder.connect();
    db::Query& list = h.w().ZQuery1;
    // Lands the other desk's order right after our post, before the list is reopened.
    struct OtherDeskInsertsAfterOurPost : db::QueryListener {
        db::Query& list;
        db::Connection& other;
        // Remembers that our new row was begun, because only a return to Browse after Insert marks
        // our post; other changes to Browse are ignored.
        bool inserting = false;
        bool done = false;
        OtherDeskInsertsAfterOurPost(db::Query& l, db::Connection& o) : list(l), other(o) {}
        void stateChanged() override {
            if (list.state() == db::QueryState::Insert)
                inserting = true;
            else if (inserting && !done && list.state() == db::QueryState::Browse) {
                // Set before the insert, so that the state changes of the reload that follows
                // cannot insert a second order.
                done = true;
                other.executeDirect("insert into virman (pl_opis) values ('theirs')");
            }
        }
    } interleave(list, *otherDesk);
    // Listens only during addOrder and is taken off before the checks, since the listener is a
    // local object and the query outlives it.
    list.addListener(&interleave);
    orders::addOrder(h.w().orderList);
    list.removeListener(&interleave);
    // Without this the test could pass although the other desk's insert never came in between.
    ASSERT_TRUE(interleave.done);
    EXPECT_NE(list.fieldText("pl_opis"), "theirs");
    // Our order was posted first and so has the lower id. A reload that went to the highest id
    // would stand on the other desk's order.
    EXPECT_EQ(list.fieldText("id"), h.folder.scalar("select min(id) from virman"));
    EXPECT_EQ(h.folder.scalar("select count(*) from virman"), "2");
}

// Every walk over the list (the print file, the checks, the bank files) holds it still while
// it lives, once a pending edit is stored.
TEST(RowWalk, StoresAPendingEditThenHoldsTheListStillWhileItLives) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, pl_opis", "'1', 'Prvi'");
    h.folder.insertOrder("sifkom, pl_opis", "'2', 'Drugi'");
    h.createWindow();
    db::Query& q = h.w().ZQuery1;
    // Still pending when the walk begins; the walk's constructor has to store it, which is why the
    // state is already Browse inside the block.
    q.setFieldText("pl_opis", "Izmenjen");
    {
        orders::RowWalk walk(q);
        EXPECT_EQ(q.state(), db::QueryState::Browse);
        EXPECT_TRUE(q.walkLocked());
        // While the walk lives an edit is refused with an exception, so the rows cannot change
        // under the loop.
        EXPECT_THROW(q.edit(), db::DatabaseError);
        std::size_t rows = 0;
        // Counting both rows shows that the walk starts at the first order and that the lock does
        // not stop its own steps.
        for (; !walk.atEnd(); walk.next())
            ++rows;
        EXPECT_EQ(rows, 2u);
    }
    // The walk ended with its block, and that alone lifts the lock: the edit refused before is
    // accepted below.
    EXPECT_FALSE(q.walkLocked());
    EXPECT_EQ(h.folder.scalar("select pl_opis from virman where sifkom = '1'"), "Izmenjen");
    q.edit();
    EXPECT_EQ(q.state(), db::QueryState::Edit);
}

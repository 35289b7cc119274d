/*
 * Runs db::Query against a real database and checks both what the query reports and what reached
 * the server. A test creates a folder, takes a connection from it and builds the query on that
 * connection; being locals, they go away in the reverse order, except where a test ends the
 * connection early. The folder's execute, insertOrder and scalar work beside the query, so they
 * play the part of another user and of an independent witness. Rows appear in the query after
 * open(), and changes travel through setFieldText and post, or through a move that posts.
 */
#include "db/Query.h"

#include "TempDatabase.h"
#include "db/DatabaseError.h"

#include <gtest/gtest.h>

using testsupport::TempWorkingFolder;

namespace {

// One block runs the whole loop on the server, so 100000 rows need no 100000 calls. Row i runs
// from 0 to n-1, with sifkom = i mod 97 and iznos = i * 1.25.
void fill(const TempWorkingFolder& folder, int n) {
    folder.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
                   ") do begin insert into virman (sifkom, rbr, pl_opis, iznos) values "
                   "(mod(:i, 97), :i, 'Platilac ' || :i, :i * 1.25); i = i + 1; end end");
}

// Orders A, B and C, and a list of them by rbr (not opened).
void listOfThree(const TempWorkingFolder& folder, db::Query& q) {
    for (const char* values : {"1, 'A'", "2, 'B'", "3, 'C'"})
        folder.insertOrder("rbr, pl_opis", values);
    // The order by rbr fixes the row numbers the tests count on: A is row 0, B row 1, C row 2.
    q.setSql("select * from virman order by rbr");
}

} // namespace

TEST(Query, OpensLazilyAndWalksInOrder) {
    TempWorkingFolder folder;
    fill(folder, 100000);
    auto c = folder.connect();
    db::Query q(*c);
    q.addSql("select * from virman order by sifkom,rbr ");
    q.open();
    EXPECT_TRUE(q.isOpen());
    // A loose bound: the size of a fetch may change, as long as it stays far below the 100000
    // rows.
    EXPECT_LT(q.fetchedCount(), 1000u) << "opening must not read the whole list";
    EXPECT_EQ(q.fieldCount(), 23u);
    // The two spellings, SIFKOM and rbr, show that field names are found regardless of case.
    EXPECT_EQ(q.fieldText("SIFKOM"), "0");
    EXPECT_EQ(q.fieldText("rbr"), "0");
    q.next();
    // Rows with sifkom 0 come first, with rbr 0, 97, 194 and so on, so the second row is 97 and
    // not 1.
    EXPECT_EQ(q.fieldText("rbr"), "97");
    EXPECT_EQ(q.recordCount(), 100000u);
    q.last();
    EXPECT_TRUE(q.eof());
    // A step past the end must neither throw nor leave the end.
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.fieldText("nosuchfield"), db::DatabaseError);
}

TEST(Query, TextRoundTripsByteForByte) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    q.setSql("select * from virman");
    q.open();
    // Ten two-byte letters, a space, CR LF and nine plain letters and spaces: 32 bytes in UTF-8
    // for 22 characters.
    const std::string text = "čćđšž ČĆĐŠŽ\r\nDrugi red";
    q.append();
    q.setFieldText("pl_opis", text);
    q.post();
    // Reopening makes the next read come from the server and not from the row the query held while
    // editing.
    q.close();
    q.open();
    EXPECT_EQ(q.fieldText("pl_opis"), text);
    // The length is taken on the server, so a change on the way in that the way out happens to
    // undo would still show.
    EXPECT_EQ(folder.scalar("select octet_length(pl_opis) from virman"),
              std::to_string(text.size()));
}

TEST(Query, PostedInsertHoldsDefaultsAndTheTriggerNumber) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    q.setSql("select * from virman order by id");
    q.open();
    q.append();
    // An empty text set on purpose must be stored as empty, while pr_tr, left alone, gets the
    // column's default.
    q.setFieldText("pl_tr", "");
    q.post();
    EXPECT_EQ(q.state(), db::QueryState::Browse);
    // The id is assigned during the insert, yet it is read here without reopening: the posted row
    // must be brought up to date from the server.
    EXPECT_EQ(q.fieldText("id"), "2");
    EXPECT_EQ(q.fieldText("pl_tr"), "");
    EXPECT_EQ(q.fieldText("pr_tr"), "000-0000000000000-00");
    EXPECT_EQ(q.fieldText("mestodat"), "Dodavuri  ");
    EXPECT_EQ(q.fieldText("sifpl"), "2__");
    EXPECT_EQ(q.fieldText("iznos"), "0");
    // The date depends on the day of the run, so only its presence is checked here and the server
    // compares it with current_date below.
    EXPECT_FALSE(q.fieldText("datum").empty());
    // In SQL a null is not equal to '', so a count of 1 proves that an empty string was stored and
    // not a null.
    EXPECT_EQ(folder.scalar("select count(*) from virman where pl_tr = ''"), "1");
    EXPECT_EQ(folder.scalar("select count(*) from virman where datum = current_date"), "1");
}

TEST(Query, EditsPostOnMoveAndConflictsAreReported) {
    TempWorkingFolder folder;
    folder.insertOrder("rbr, pl_opis", "1, 'A'");
    folder.insertOrder("rbr, pl_opis", "2, 'B'");
    auto c = folder.connect();
    db::Query q(*c);
    q.setSql("select * from virman order by rbr");
    q.open();
    // Setting a field in Browse starts the edit by itself; no separate call is needed.
    q.setFieldText("iznos", "1234.5");
    EXPECT_EQ(q.state(), db::QueryState::Edit);
    q.next(); // posts the modified row first
    EXPECT_EQ(folder.scalar("select iznos from virman where rbr = 1"), "1234.5");
    EXPECT_THROW(q.setFieldText("iznos", "12a"), db::DatabaseError);
    EXPECT_THROW(q.setFieldText("datum", "32.13.2020"), db::DatabaseError);

    // Another desk changes the row we are editing.
    folder.execute("update virman set pl_opis = 'other desk' where rbr = 2");
    q.setFieldText("pl_opis", "mine");
    // The row no longer matches what the query read, so storing it would silently overwrite the
    // other desk's text. The post is refused instead.
    EXPECT_THROW(q.post(), db::DatabaseError);
    // After the refusal the edit and its typed text must survive, so that the user can still copy
    // or cancel it.
    EXPECT_EQ(q.state(), db::QueryState::Edit);
    EXPECT_EQ(q.fieldText("pl_opis"), "mine");
    q.cancel();
    EXPECT_EQ(folder.scalar("select pl_opis from virman where rbr = 2"), "other desk");
}

TEST(Query, MoveCountsRowsAsTheyWereBeforeABlankNewRowWasDropped) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    listOfThree(folder, q);
    q.open();
    q.next();
    q.insert(); // blank row 1; B and C are rows 2 and 3
    // The caller counts A 0, blank 1, B 2, C 3. Leaving the untouched blank row drops it and C
    // becomes row 2, so the move must correct its target from 3 to 2 or it would run off the end.
    ASSERT_TRUE(q.moveTo(3));
    EXPECT_EQ(q.fieldText("pl_opis"), "C");
    EXPECT_EQ(q.recordCount(), 3u);
    q.insert(); // blank row 2 above C; rows above it keep their numbers
    ASSERT_TRUE(q.moveTo(0));
    EXPECT_EQ(q.fieldText("pl_opis"), "A");
    q.insert();
    q.setFieldText("pl_opis", "D"); // a written row is posted and stays
    // The rows are now D 0, A 1, B 2, C 3. Since D is posted and not dropped, the target needs no
    // correction and row 1 is A.
    ASSERT_TRUE(q.moveTo(1));
    EXPECT_EQ(q.fieldText("pl_opis"), "A");
    EXPECT_EQ(q.recordCount(), 4u);
}

TEST(Query, DeleteLocateAndRefusals) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    q.setSql("select * from virman order by rbr");
    // On a closed query a search simply finds nothing, while append is an error.
    EXPECT_FALSE(q.locate("id", "1"));
    EXPECT_THROW(q.append(), db::DatabaseError);
    q.open();
    // The query is open but has no row to remove, and in Browse there is nothing to post.
    EXPECT_THROW(q.remove(), db::DatabaseError);
    EXPECT_THROW(q.post(), db::DatabaseError);
    q.append();
    q.remove(); // drops the unposted row
    EXPECT_TRUE(q.isEmpty());
    for (int i = 1; i <= 3; ++i)
        folder.insertOrder("rbr", std::to_string(i));
    // Rows inserted beside the query show up after a fresh open.
    q.close();
    q.open();
    EXPECT_TRUE(q.locate("rbr", "2"));
    EXPECT_FALSE(q.locate("rbr", "9"));
    // A failed search must leave the current row where the last successful one put it.
    EXPECT_EQ(q.fieldText("rbr"), "2");
    q.remove();
    // The row below the deleted one takes its place as the current row.
    EXPECT_EQ(q.fieldText("rbr"), "3");
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "2");
}

TEST(Query, RefusedValuesNameTheirColumnAndStayForCorrection) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    listOfThree(folder, q);
    q.open();
    // A text the column's type does not take.
    try {
        // This is refused as it is set, without waiting for post. The column is reported in upper
        // case although it was given in lower case.
        q.setFieldText("iznos", "1,000.00");
        ADD_FAILURE() << "the amount was taken";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.column(), "IZNOS");
        EXPECT_EQ(e.kind(), db::ErrorKind::InvalidInput);
    }
    // A text longer than the column, counted in characters (Ž takes two bytes): the
    // server's refusal names the column, and the edit stays.
    q.setFieldText("pl_opis", std::string(50, 'x'));
    // One Ž and 50 x make 51 characters in 52 bytes. pl_opis is filled to exactly 50, so the error
    // must single out the second column, not just a long one.
    q.setFieldText("pr_opis", "Ž" + std::string(50, 'x'));
    try {
        q.post();
        ADD_FAILURE() << "the row was stored";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.column(), "PR_OPIS");
        EXPECT_EQ(std::string(e.what()),
                  "tekst je duži nego što polje prima (znakova: 51, najviše 50).");
    }
    EXPECT_EQ(q.state(), db::QueryState::Edit);
    // One Ž and 49 x make 50 characters but 51 bytes, so a limit counted in bytes would wrongly
    // refuse this. The same edit is corrected and posted.
    q.setFieldText("pr_opis", "Ž" + std::string(49, 'x'));
    q.post();
    EXPECT_EQ(folder.scalar("select char_length(pl_opis) || ' ' || char_length(pr_opis) from "
                            "virman where rbr = 1"),
              "50 50");
}

TEST(Query, BoundParametersAreNeverPartOfTheText) {
    TempWorkingFolder folder;
    folder.insertOrder("pl_opis", "'O''Brien'");
    auto c = folder.connect();
    db::Query q(*c);
    // The cast gives the parameter a type wider than the column; otherwise a pattern longer than
    // pl_opis could be refused before it is compared.
    q.setSql("select * from virman where upper(pl_opis) like cast(? as varchar(8191))");
    // The apostrophe would end a string literal if the value were pasted into the statement.
    // Bound, it matches O'BRIEN, the upper-case form of the stored name.
    q.setParams({std::string("%O'B%")});
    q.open();
    EXPECT_EQ(q.recordCount(), 1u);
    q.close();
    // 301 characters that ask for a text ending in X, which the one stored row does not have.
    q.setParams({std::string(std::string(300, '%') + "X")});
    q.open(); // longer than the column: still a valid pattern
    EXPECT_EQ(q.recordCount(), 0u);
}

// Each way an open can fail after the client library has handed out statements, metadata,
// transactions or blobs. Under the sanitizers' leak check (CI) a handle left behind on any
// of these paths fails the run; here the query must stay closed and usable.
TEST(Query, FailuresOnTheWayToRowsLeaveTheQueryClosedAndUsable) {
    TempWorkingFolder folder;
    // This text is no number, so the cast in the fourth case fails once the row is computed, after
    // the statement itself was accepted.
    folder.insertOrder("id, pl_opis", "1, 'nije broj'");
    folder.execute("create table notes (id integer, body blob sub_type text character set "
                   "utf8)");
    // A letter that the connection's character set below cannot hold: reading the blob
    // fails in the middle, after the blob is open.
    folder.execute("insert into notes values (1, 'Жица')");
    struct Case {
        const char* sql;
        std::vector<db::Value> params;
        db::ErrorKind kind;
    };
    // The cases follow the stages of an open, from prepare to blob reading, so each one fails with
    // more already acquired than the one before.
    const std::vector<Case> cases = {
        {"select * from virman where nosuch = 1", {}, db::ErrorKind::ServerError}, // prepare
        {"select * from virman where id = ?", {}, db::ErrorKind::InvalidInput},    // parameters
        {"select * from virman where id = ?",
         {std::string("x")},
         db::ErrorKind::InvalidInput}, // conversion when the cursor opens
        {"select cast(pl_opis as integer) from virman",
         {},
         db::ErrorKind::InvalidInput},                              // conversion at the first fetch
        {"select body from notes", {}, db::ErrorKind::ServerError}, // reading the blob
    };
    auto c = folder.connect();
    // The character set is chosen while connecting, so the connection is closed, given its
    // property and opened again.
    c->disconnect();
    c->properties = {"codepage=ASCII"}; // built in: servers without the intl module have it
    c->connect();
    db::Query q(*c);
    // One query object serves the whole list, so anything a failed open leaves behind meets the
    // next case.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        q.setSql(k.sql);
        q.setParams(k.params);
        try {
            q.open();
            ADD_FAILURE() << "opened";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.kind(), k.kind) << e.what();
        }
        EXPECT_FALSE(q.isOpen());
    }
    // The last open uses the same query and must succeed after five failures in a row.
    q.setSql("select id from virman");
    q.setParams({});
    q.open();
    EXPECT_EQ(q.fieldText("id"), "1");
}

TEST(Query, OutlivesItsConnectionAndThenRefusesToRun) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    // Held by pointer so that the test decides when the query dies: after its connection, the
    // reverse of the usual order.
    auto q = std::make_unique<db::Query>(*c);
    q->setSql("select * from virman");
    q->open();
    c.reset(); // closes the query and detaches
    EXPECT_FALSE(q->isOpen());
    try {
        q->open();
        ADD_FAILURE() << "opened without a connection";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::ConnectionLost);
    }
    // Destroying the query is part of the test, since its destructor must not reach for the
    // connection that is already gone.
    q.reset();
}

TEST(Query, AListenerRemovedDuringANotificationIsNotCalledAgain) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    q.setSql("select * from virman");
    struct Counter : db::QueryListener {
        int resets = 0;
        void queryReset() override { ++resets; }
    } removed;
    struct Remover : db::QueryListener {
        db::Query& q;
        db::QueryListener& other;
        Remover(db::Query& query, db::QueryListener& l) : q(query), other(l) {}
        void queryReset() override { q.removeListener(&other); }
    } remover(q, removed);
    // The remover is registered first, so it takes the other listener out before that one's turn.
    // A walk over a copy of the list made beforehand would still call it and give 1.
    q.addListener(&remover);
    q.addListener(&removed);
    q.open();
    EXPECT_EQ(removed.resets, 0);
    // Both listeners are destroyed before q, so the one still registered has to leave first.
    q.removeListener(&remover);
}

// Each row change is announced while the query still holds the rows as before, and told
// once its rows, state and current row are final.
TEST(Query, RowsComeAndGoInOneNotificationOrder) {
    TempWorkingFolder folder;
    auto c = folder.connect();
    db::Query q(*c);
    listOfThree(folder, q);
    struct Recorder : db::QueryListener {
        const db::Query& q;
        std::vector<std::string> seen;
        explicit Recorder(const db::Query& query) : q(query) {}
        // Takes the query's rows, current row and state at the moment of the call, so every entry
        // shows what a listener would see if it asked right then. A dash stands for no current
        // row.
        std::string now() const {
            const auto current = q.currentRow();
            return " rows=" + std::to_string(q.fetchedCount()) +
                   " current=" + (current ? std::to_string(*current) : "-") +
                   " state=" + std::to_string(static_cast<int>(q.state()));
        }
        void rowAboutToBeInserted(std::size_t row) override {
            seen.push_back("about to insert " + std::to_string(row) + now());
        }
        void rowInserted(std::size_t row) override {
            seen.push_back("inserted " + std::to_string(row) + now());
        }
        void rowAboutToBeRemoved(std::size_t row) override {
            seen.push_back("about to remove " + std::to_string(row) + now());
        }
        void rowRemoved(std::size_t row) override {
            seen.push_back("removed " + std::to_string(row) + now());
        }
        void stateChanged() override { seen.push_back("state" + now()); }
        void currentChanged() override { seen.push_back("current" + now()); }
    } recorder(q);
    q.open();
    // Going to the end fetches all three rows, so later changes in the row count come from insert
    // and remove and not from fetching.
    q.last();
    q.prior(); // B: row 1 of 3, everything fetched
    q.addListener(&recorder);
    const int browse = static_cast<int>(db::QueryState::Browse);
    const int insert = static_cast<int>(db::QueryState::Insert);
    // Builds the same text as now(), so the two must be changed together.
    auto at = [](const std::string& what, int rows, int current, int state) {
        return what + " rows=" + std::to_string(rows) + " current=" + std::to_string(current) +
               " state=" + std::to_string(state);
    };
    q.insert();
    q.cancel();
    q.remove();
    q.removeListener(&recorder);
    // Four entries for the insert, four for the cancel and three for the remove. The remove has no
    // state entry because the query stays in Browse throughout.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{
                                 at("about to insert 1", 3, 1, browse),
                                 at("inserted 1", 4, 1, insert),
                                 at("state", 4, 1, insert),
                                 at("current", 4, 1, insert),
                                 at("about to remove 1", 4, 1, insert),
                                 at("removed 1", 3, 0, browse), // back to the row above
                                 at("state", 3, 0, browse),
                                 at("current", 3, 0, browse),
                                 at("about to remove 0", 3, 0, browse),
                                 at("removed 0", 2, 0, browse), // B, the row below
                                 at("current", 2, 0, browse),
                             }));
    EXPECT_EQ(q.fieldText("pl_opis"), "B");
}

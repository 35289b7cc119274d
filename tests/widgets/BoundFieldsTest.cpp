/*
 * Types into edit fields and a memo bound to one query and checks what the screen, the query's
 * state and the table hold. A control shows the current row; typing puts the query into Edit, or
 * into Insert when the list is empty, and a post or a move to another row stores the text. Cancel
 * and Escape drop it, and a walk lock refuses it. The tests open the query themselves once the
 * controls are bound, and read results back with stored(), which asks the table and not the query.
 */
#include "BoundTable.h"
#include "db/DatabaseError.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"

#include <QTest>

namespace widgetstest {
namespace {

class BoundFieldsTest : public BoundTable {
protected:
    // createTable has to come before the binds, as it makes the data source that source()
    // dereferences. The query stays closed, so a test can still see the controls empty or change
    // the SQL.
    void SetUp() override {
        BoundTable::SetUp();
        createTable(3);
        name = std::make_unique<widgets::DBEdit>();
        amount = std::make_unique<widgets::DBEdit>();
        note = std::make_unique<widgets::DBMemo>();
        bind(*name, "NAME");
        bind(*amount, "amount"); // letter case does not matter
        bind(*note, "Note");
    }

    // The controls are bound to the data source, so they go before the base class destroys it;
    // left to the member destructors, they would outlive it.
    void TearDown() override {
        name.reset();
        amount.reset();
        note.reset();
        BoundTable::TearDown();
    }

    template <class Control> void bind(Control& control, const char* field) {
        control.setDataSource(&source());
        control.setDataField(QString::fromUtf8(field));
    }

    std::unique_ptr<widgets::DBEdit> name;
    std::unique_ptr<widgets::DBEdit> amount;
    std::unique_ptr<widgets::DBMemo> note;
};

TEST_F(BoundFieldsTest, ShowTheCurrentRowAndStayEmptyWhileClosed) {
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(name->isReadOnly());

    query().open();
    EXPECT_EQ(name->text(), QStringLiteral("Name 1"));
    // id * 1000.5 gives 1000.5 here and 2001 in row 2: the field shows no padding zeros although
    // the column has two decimals.
    EXPECT_EQ(amount->text(), QStringLiteral("1000.5"));
    EXPECT_EQ(note->toPlainText(), QStringLiteral("line one\nline two"));
    EXPECT_FALSE(name->isReadOnly());

    query().next();
    EXPECT_EQ(name->text(), QStringLiteral("Name 2"));
    EXPECT_EQ(amount->text(), QStringLiteral("2001"));
    ASSERT_TRUE(query().locate("ID", "3"));
    EXPECT_EQ(name->text(), QStringLiteral("Name 3"));
    // Showing rows is not editing them.
    EXPECT_EQ(query().state(), db::QueryState::Browse);

    query().close();
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(note->toPlainText().isEmpty());
    EXPECT_TRUE(amount->isReadOnly());
}

TEST_F(BoundFieldsTest, TypedTextEntersEditStateAndIsStoredByThePost) {
    query().open();
    name->setFocus();
    name->selectAll();
    // 'Č' is outside Latin-1, so its text is passed to sendKeyEvent explicitly, with Key_C as a
    // mere key code; keyClicks can send the plain letters that follow.
    QTest::sendKeyEvent(QTest::Click, name.get(), Qt::Key_C, QStringLiteral("Č"), {});
    QTest::keyClicks(name.get(), QStringLiteral("edomir"));
    EXPECT_EQ(query().state(), db::QueryState::Edit);
    amount->selectAll();
    QTest::keyClicks(amount.get(), QStringLiteral("12.34"));

    query().post();
    EXPECT_EQ(query().state(), db::QueryState::Browse);
    EXPECT_EQ(stored("name", 1), "Čedomir");
    EXPECT_EQ(stored("amount", 1), "12.34");
    // The memo was left alone: its CR LF is kept exactly.
    EXPECT_EQ(stored("note", 1), "line one\r\nline two");
}

TEST_F(BoundFieldsTest, TextTheUserLeavesBehindReachesTheRowWhenTheRowMoves) {
    query().open();
    name->selectAll();
    QTest::keyClicks(name.get(), QStringLiteral("Moved on"));
    query().next(); // the move posts the modified row
    EXPECT_EQ(stored("name", 1), "Moved on");
    EXPECT_EQ(name->text(), QStringLiteral("Name 2"));
}

TEST_F(BoundFieldsTest, MemoHandsOverLineBreaksAsCrLf) {
    query().open();
    note->setFocus();
    note->selectAll();
    QTest::keyClicks(note.get(), QStringLiteral("first"));
    QTest::keyClick(note.get(), Qt::Key_Return);
    QTest::keyClicks(note.get(), QStringLiteral("second"));
    EXPECT_EQ(query().state(), db::QueryState::Edit);
    query().post();
    EXPECT_EQ(stored("note", 1), "first\r\nsecond");
}

TEST_F(BoundFieldsTest, TextThatDoesNotConvertFailsThePostAndStays) {
    struct Case {
        const char* field;
        const char* wrong;
        const char* right;
    };
    for (const Case& c : {Case{"amount", "12a", "7.5"}, Case{"due", "32.13.2020", "1.02.2021"}}) {
        SCOPED_TRACE(c.wrong);
        // Local to the pass, so each field starts with a fresh control, destroyed while the data
        // source still lives.
        widgets::DBEdit edit;
        bind(edit, c.field);
        query().open();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(c.wrong));
        // A failed conversion must leave both the Edit state and the typed text, or the user could
        // not correct the entry and post again, as the next steps do.
        EXPECT_THROW(query().post(), db::DatabaseError);
        EXPECT_EQ(query().state(), db::QueryState::Edit);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.wrong));

        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromUtf8(c.right));
        EXPECT_NO_THROW(query().post());
        EXPECT_EQ(query().state(), db::QueryState::Browse);
        query().close();
    }
    EXPECT_EQ(stored("amount", 1), "7.5");
    EXPECT_EQ(stored("due", 1), "01.02.2021");
}

TEST_F(BoundFieldsTest, CancelAndEscapeDropTypedText) {
    query().open();
    name->selectAll();
    QTest::keyClicks(name.get(), QStringLiteral("typed"));
    QTest::keyClick(name.get(), Qt::Key_Escape);
    EXPECT_EQ(name->text(), QStringLiteral("Name 1"));

    QTest::keyClicks(amount.get(), QStringLiteral("9"));
    query().cancel();
    EXPECT_EQ(amount->text(), QStringLiteral("1000.5"));
    EXPECT_EQ(query().state(), db::QueryState::Browse);
    // A move posts a modified row, so moving on after the cancel would store the 9 if any of it
    // were still pending.
    query().next();
    EXPECT_EQ(stored("amount", 1), "1000.5");
}

TEST_F(BoundFieldsTest, TypingIntoAnEmptyListStartsANewRow) {
    query().setSql("select * from items where id < 0");
    query().open();
    EXPECT_TRUE(name->text().isEmpty());
    amount->setFocus();
    QTest::keyClicks(amount.get(), QStringLiteral("5"));
    EXPECT_EQ(query().state(), db::QueryState::Insert);
    EXPECT_EQ(amount->text(), QStringLiteral("5"));
}

TEST_F(BoundFieldsTest, AWalkingListRefusesTypingAndKeepsItsRows) {
    // Typing into a row, and into an empty list (which would start a new row), are both
    // refused while a print walks the list; the rows stay as the walk reads them.
    for (const char* sql :
         {"select * from items order by id", "select * from items where id < 0"}) {
        query().setSql(sql);
        query().open();
        // Cleared in each pass, so that a refusal found below belongs to this SQL. Refused typing
        // is reported through the data source's handler into errors, while append() and close(),
        // called directly, throw.
        errors.clear();
        {
            const db::Query::WalkLock still(query());
            amount->setFocus();
            amount->selectAll();
            QTest::keyClicks(amount.get(), QStringLiteral("7"));
            EXPECT_EQ(query().state(), db::QueryState::Browse) << sql;
            EXPECT_FALSE(errors.empty()) << sql;
            EXPECT_THROW(query().append(), db::DatabaseError);
            EXPECT_THROW(query().close(), db::DatabaseError);
        }
        EXPECT_EQ(stored("amount", 1), "1000.5");
        QTest::keyClicks(amount.get(), QStringLiteral("7")); // after the walk typing works again
        // The first list goes into Edit and the empty one into Insert, hence the comparison with
        // Browse. The cancel then keeps the typed 7 out of the table.
        EXPECT_NE(query().state(), db::QueryState::Browse) << sql;
        query().cancel();
    }
    // Text typed before the walk began reaches the row when the walk's first move posts it.
    query().setSql("select * from items order by id");
    query().open();
    amount->selectAll();
    QTest::keyClicks(amount.get(), QStringLiteral("8"));
    {
        const db::Query::WalkLock still(query());
        query().first();
    }
    EXPECT_EQ(stored("amount", 1), "8");
}

} // namespace
} // namespace widgetstest

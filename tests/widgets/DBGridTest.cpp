/*
 * Drives a DBGrid with simulated keys and clicks over a query on a real table, and checks that
 * grid, query and stored rows agree afterwards. Each test starts with makeGrid(), which fills the
 * table, ties the grid to the query through the data source and opens the query last. From then on
 * either side may move: keys in the grid change the query's row and state, and moves of the query
 * change the grid's current cell. Database and conversion errors land in `errors` and delete
 * questions in `questions`, so no dialog ever waits for an answer.
 */
#include "widgets/DBGrid.h"

#include "BoundTable.h"
#include "Eventually.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace widgetstest {
namespace {

// The tester watches the grid's model and the grid uses the data source of the base class, so they
// have to be destroyed in that order, before the base class lets go of its own objects.
class DBGridTest : public BoundTable {
protected:
    // An ASSERT that fails in here leaves only this method, not the test that called it.
    void makeGrid(int rows) {
        createTable(rows);
        grid = std::make_unique<widgets::DBGrid>();
        grid->setDataSource(&source());
        grid->setColumns({
            {QStringLiteral("ID"), QStringLiteral("id"), 50, {}},
            {QStringLiteral("Naziv"), QStringLiteral("name"), 150, {}},
            {QStringLiteral("Iznos"), QStringLiteral("amount"), 85, QStringLiteral("#,##0.00")},
        });
        grid->setDefaultRowHeight(30);
        // Stands in for the question to the user. `answer` is read at the time of the call, so a
        // test can change it after the grid is made; it starts as a refusal.
        grid->setConfirmDelete([this](const QString& question) {
            questions.push_back(question);
            return answer;
        });
        // In Fatal mode a model that breaks the rules of QAbstractItemModel, say by wrong row
        // signals, ends the test program at once.
        tester = std::make_unique<QAbstractItemModelTester>(
            grid->queryModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The tester's own fetching would defeat the checks of lazy reading.
        tester->setUseFetchMore(false);
        grid->resize(400, 300);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->activateWindow();
        grid->setFocus();
        // Opened only now, so the grid has to pick up the rows from the opening of a query it is
        // already bound to.
        query().open();
    }

    void TearDown() override {
        tester.reset();
        grid.reset();
        BoundTable::TearDown();
    }

    int gridRow() const { return grid->currentIndex().row(); }
    // Without a current row this gives -1, the same as row() of an invalid index, so it compares
    // directly with gridRow().
    int queryRow() {
        const auto row = query().currentRow();
        return row ? static_cast<int>(*row) : -1;
    }
    QString cell(int row, int column) const {
        return grid->model()->index(row, column).data().toString();
    }
    // Null when the current cell has no open editor; the tests use that to tell whether an edit
    // was accepted.
    QLineEdit* editor() const {
        return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    }
    // Opens the current cell's editor, replaces its text and presses Return.
    void typeIntoCell(const QString& text) {
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QLineEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        pressReturn();
    }
    // The delegate commits a cell on Return through a queued call.
    void pressReturn() {
        // Needs an open editor. Without the processEvents() below, the checks after it would run
        // before the cell is committed.
        QTest::keyClick(editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void goTo(int row, int column) { grid->setCurrentIndex(grid->model()->index(row, column)); }

    std::unique_ptr<widgets::DBGrid> grid;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::vector<QString> questions;
    bool answer = false;
};

TEST_F(DBGridTest, KeepsItsColumnsAndRowHeightAcrossReopening) {
    makeGrid(3);
    EXPECT_EQ(grid->rowHeight(0), 30);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Naziv"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1,000.50"));
    EXPECT_TRUE(grid->horizontalHeader()->sectionsMovable());
    EXPECT_EQ(grid->columnWidth(0), 50);
    EXPECT_EQ(grid->columnWidth(2), 85);

    // What the user does to the columns outlives a reopened list.
    grid->horizontalHeader()->resizeSection(1, 120);
    // moveSection() counts visual positions, while columnWidth() and visualIndex() take logical
    // ones. So after the reopening the name column is still 1, and the amount column 2 is shown
    // first.
    grid->horizontalHeader()->moveSection(2, 0);
    query().close();
    query().open();
    EXPECT_EQ(grid->columnWidth(0), 50);
    EXPECT_EQ(grid->columnWidth(1), 120);
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(grid->rowHeight(1), 30);
    EXPECT_EQ(gridRow(), 0);
}

TEST_F(DBGridTest, SharesTheCurrentRowWithTheQueryAndReadsLazily) {
    makeGrid(1000);
    QCoreApplication::processEvents(); // paint the first screen
    EXPECT_LT(query().fetchedCount(), 1000U);
    EXPECT_EQ(gridRow(), 0);

    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(queryRow(), 1);
    QTest::keyClick(grid.get(), Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    const QRect third = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(queryRow(), 2);

    // Moves by code move the grid and bring the row into view.
    ASSERT_TRUE(query().locate("id", "640"));
    EXPECT_EQ(gridRow(), 639);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
    query().first();
    EXPECT_EQ(gridRow(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBGridTest, CellEditsGoThroughTheQueryAndArePostedOnLeavingTheRow) {
    makeGrid(3);
    goTo(0, 1);
    typeIntoCell(QStringLiteral("Novo ime"));
    // Return only puts the text into the query's record; the row is still being edited and is
    // written when the grid leaves it. stored() then asks the table with its own select.
    EXPECT_EQ(query().state(), db::QueryState::Edit);
    EXPECT_EQ(query().fieldText("name"), "Novo ime");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(),
              widgets::QueryTableModel::editIndicator());

    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(query().state(), db::QueryState::Browse);
    EXPECT_EQ(queryRow(), 1);
    EXPECT_EQ(stored("name", 1), "Novo ime");
}

TEST_F(DBGridTest, ACellTextThatDoesNotConvertKeepsTheEditorOpen) {
    makeGrid(3);
    goTo(0, 2);
    typeIntoCell(QStringLiteral("12a"));
    // The failed conversion is reported once, and the editor keeps the wrong text for the user to
    // correct.
    ASSERT_EQ(errors.size(), 1U);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("12a"));

    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("99.5"));
    pressReturn();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cell(0, 2), QStringLiteral("99.50"));
    EXPECT_EQ(errors.size(), 1U);
}

TEST_F(DBGridTest, AFailedPostKeepsTheGridOnTheEditedRow) {
    makeGrid(3);
    goTo(0, 0);
    typeIntoCell(QStringLiteral("2")); // the key of the next row
    // A duplicate key is no error while it is only in the edited record; the primary key refuses
    // it when Down posts the row.
    ASSERT_TRUE(errors.empty());

    QTest::keyClick(grid.get(), Qt::Key_Down);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(query().state(), db::QueryState::Edit);
    EXPECT_EQ(queryRow(), 0);
    // The query never left row 0, but the grid may return to it only after more events, hence the
    // wait.
    ASSERT_EVENTUALLY_EQ(gridRow(), 0);
    EXPECT_EQ(cell(0, 0), QStringLiteral("2"));
}

TEST_F(DBGridTest, InsertAppendAndLeavingABlankNewRow) {
    makeGrid(3);
    goTo(1, 1);
    // The new row takes the place of row 1 and pushes Name 2 down to row 2. Once the blank row is
    // dropped, Name 2 is row 1 again, and both sides must stand on it.
    QTest::keyClick(grid.get(), Qt::Key_Insert);
    EXPECT_EQ(query().state(), db::QueryState::Insert);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(gridRow(), 1);
    EXPECT_TRUE(cell(1, 1).isEmpty());

    // Leaving it unchanged drops it; the row below it is where the grid lands.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(query().state(), db::QueryState::Browse);
    EXPECT_EQ(queryRow(), 1);
    EXPECT_EQ(gridRow(), 1);
    EXPECT_EQ(query().fieldText("name"), "Name 2");

    // Down on the last row appends, once.
    goTo(2, 1);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(query().state(), db::QueryState::Insert);
    EXPECT_EQ(gridRow(), 3);
    // The new row is blank and already last, so a second Down neither drops it nor adds another:
    // the count stays at 4.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(gridRow(), 2);

    // A new row that was filled in is stored when the user moves on.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // Row 3 is the row just appended, so this only changes the column, to the key.
    goTo(3, 0);
    typeIntoCell(QStringLiteral("10"));
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(query().state(), db::QueryState::Browse);
    EXPECT_EQ(stored("count(*)", 10), "1");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBGridTest, CtrlDeleteDeletesOnlyWhenConfirmed) {
    makeGrid(3);
    goTo(1, 0);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0], QStringLiteral("Obrisati zapis?"));
    EXPECT_EQ(grid->model()->rowCount(), 3);

    answer = true;
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(stored("count(*)", 2), "0");
    // Whichever row becomes current after the deletion, grid and query have to mean the same one.
    EXPECT_EQ(cell(gridRow(), 1), QString::fromStdString(query().fieldText("name")));

    // Without a question handler nothing is deleted, even though `answer` is still true.
    grid->setConfirmDelete({});
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

} // namespace
} // namespace widgetstest

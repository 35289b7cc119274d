#include "widgets/QueryTableModel.h"

#include "BoundTable.h"

#include <QAbstractItemModelTester>

namespace widgetstest {
namespace {

class QueryTableModelTest : public BoundTable {
protected:
    // Call it after createTable and before query().open(): the tests rely on the model seeing the
    // opening. The tester is attached last, to a fully configured model, and in Fatal mode a
    // broken model rule, such as rows added without notice, ends the test program at once.
    void makeModel(std::vector<widgets::GridColumn> columns) {
        model = std::make_unique<widgets::QueryTableModel>();
        model->setColumns(std::move(columns));
        model->setDataSource(&source());
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The tester's own fetching would defeat the checks of lazy reading.
        tester->setUseFetchMore(false);
    }

    void TearDown() override {
        // The tester goes first because it holds a plain pointer to the model, and the model goes
        // before the base class tears down, because it was given a pointer to source().
        tester.reset();
        model.reset();
        BoundTable::TearDown();
    }

    // Reads through the model as a view would, with zero-based rows, so the row with id 700 is row
    // 699.
    QString cell(int row, int column, int role = Qt::DisplayRole) const {
        return model->data(model->index(row, column), role).toString();
    }
    QString indicator(int row) const { return model->headerData(row, Qt::Vertical).toString(); }

    std::unique_ptr<widgets::QueryTableModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The second entry of each column is the field name. Case differs on purpose of the check:
// "AMOUNT" here and fieldIndex("amount") below reach the same field. The last column names no
// field of the table.
const std::vector<widgets::GridColumn> standardColumns{
    {QStringLiteral("Naziv"), QStringLiteral("name"), 100, {}},
    {QStringLiteral("Iznos"), QStringLiteral("AMOUNT"), 85, QStringLiteral("#,##0.00")},
    {QStringLiteral("Dan"), QStringLiteral("due"), 80, {}},
    {QStringLiteral("Nema"), QStringLiteral("missing"), 40, {}},
};

TEST_F(QueryTableModelTest, ReportsFetchedRowsOnlyAndFetchesInBatches) {
    createTable(1000);
    makeModel(standardColumns);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->canFetchMore({}));

    query().open();
    const int opened = model->rowCount();
    EXPECT_EQ(static_cast<std::size_t>(opened), query().fetchedCount());
    EXPECT_LT(opened, 1000);
    ASSERT_TRUE(model->canFetchMore({}));

    // A screenful at first, then the larger batches.
    model->fetchMore({});
    EXPECT_EQ(model->rowCount(), opened + static_cast<int>(widgets::QueryTableModel::FirstBatch));
    while (static_cast<std::size_t>(model->rowCount()) < widgets::QueryTableModel::FetchBatch)
        model->fetchMore({});
    const int batched = model->rowCount();
    model->fetchMore({});
    EXPECT_EQ(model->rowCount(),
              std::min(1000, batched + static_cast<int>(widgets::QueryTableModel::FetchBatch)));
    // Rows the query fetches by itself (a locate) appear as well.
    ASSERT_TRUE(query().locate("id", "700"));
    EXPECT_EQ(static_cast<std::size_t>(model->rowCount()), query().fetchedCount());
    EXPECT_EQ(cell(699, 0), QStringLiteral("Name 700"));
    while (model->canFetchMore({}))
        model->fetchMore({});
    EXPECT_EQ(model->rowCount(), 1000);

    query().close();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(QueryTableModelTest, ShowsConfiguredColumnsWithTheirFormats) {
    createTable(3);
    makeModel(standardColumns);
    query().open();
    // Opening leaves the query on the first row, so this edits row 0 and, after next(), row 1. Row
    // 2 keeps its created value.
    query().edit();
    query().setText(query().fieldIndex("amount"), "1234567.5");
    query().post();
    query().next();
    query().setText(query().fieldIndex("amount"), "0");
    query().post();

    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Iznos"));
    struct Expected {
        int row, column;
        QString display, edit;
    };
    // The mask shapes only the display text: 1234567.5 shows as 1,234,567.50, while the edit role
    // gives the plain number an editor starts from.
    for (const Expected& e : {
             Expected{0, 0, QStringLiteral("Name 1"), QStringLiteral("Name 1")},
             Expected{0, 1, QStringLiteral("1,234,567.50"), QStringLiteral("1234567.5")},
             Expected{1, 1, QStringLiteral("0.00"), QStringLiteral("0")},
             Expected{2, 1, QStringLiteral("3,001.50"), QStringLiteral("3001.5")},
             Expected{2, 2, QStringLiteral("04.01.2020"), QStringLiteral("04.01.2020")},
             Expected{2, 3, QString(), QString()}, // no such field: an empty column
         }) {
        SCOPED_TRACE(e.display.toStdString());
        EXPECT_EQ(cell(e.row, e.column), e.display);
        EXPECT_EQ(cell(e.row, e.column, Qt::EditRole), e.edit);
    }
    const auto alignment = [this](int column) {
        return model->data(model->index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_TRUE(alignment(1) & Qt::AlignRight);
    EXPECT_TRUE(alignment(0) & Qt::AlignLeft);
    // A column without a field has nowhere to store a value, so it must not be offered for
    // editing.
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(QueryTableModelTest, WithoutColumnsShowsEveryField) {
    createTable(2);
    makeModel({});
    query().open();
    // An empty column list falls back to the table's fields, titled by their field names. Field 4
    // has a line break, which must come through unchanged.
    ASSERT_EQ(model->columnCount(), 5);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("line one\r\nline two"));
}

TEST_F(QueryTableModelTest, IndicatorAndRowsFollowEditing) {
    createTable(3);
    makeModel(standardColumns);
    query().open();
    EXPECT_EQ(indicator(0), widgets::QueryTableModel::browseIndicator());
    EXPECT_TRUE(indicator(1).isEmpty());

    query().next();
    EXPECT_TRUE(indicator(0).isEmpty());
    // No edit() comes before this: setData on the current row puts the query into editing itself,
    // and the cell shows the new text before any post.
    EXPECT_TRUE(model->setData(model->index(1, 0), QStringLiteral("Changed")));
    EXPECT_EQ(indicator(1), widgets::QueryTableModel::editIndicator());
    EXPECT_EQ(cell(1, 0), QStringLiteral("Changed"));
    query().cancel();
    EXPECT_EQ(cell(1, 0), QStringLiteral("Name 2"));

    // The new row takes the current position, 1, so "Name 2" moves to row 2 until the cancel
    // removes the insertion.
    query().insert();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(indicator(1), widgets::QueryTableModel::insertIndicator());
    EXPECT_TRUE(cell(1, 0).isEmpty());
    EXPECT_EQ(cell(2, 0), QStringLiteral("Name 2"));
    query().cancel();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(1, 0), QStringLiteral("Name 2"));
}

TEST_F(QueryTableModelTest, AWriteThatDoesNotConvertIsReportedAndRefused) {
    createTable(2);
    makeModel(standardColumns);
    query().open();
    // Row 1 has to be among the model's rows, or the index used for it below would be invalid.
    model->fetchMore({});
    // The column holds numbers, so "abc" fails in three visible ways: a false result,
    // lastWriteFailed() and one reported error. The old amount stays on display.
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("abc")));
    EXPECT_TRUE(model->lastWriteFailed());
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(cell(0, 1), QStringLiteral("1,000.50"));
    // Writing the text a cell already shows changes nothing.
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("1000.5")));
    EXPECT_FALSE(query().modified());
    // Only the current row is written.
    EXPECT_FALSE(model->setData(model->index(1, 0), QStringLiteral("elsewhere")));
    // The query is still on row 0, so the refused text must not show up in row 1 either.
    EXPECT_EQ(cell(1, 0), QStringLiteral("Name 2"));
}

} // namespace
} // namespace widgetstest

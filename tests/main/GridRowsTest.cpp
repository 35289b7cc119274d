// The grid's rows in the real window: orders with findings marked in the row indicator.
#include "WindowHarness.h"
#include "main/FieldChecks.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::click;
using testsupport::WindowHarness;

namespace {

constexpr const char* kColumns =
    "rbr, pl_opis, pl_tr, sifpl, iznos, pr_opis, pr_tr, pr_pnb21, pr_pnb22, sv_opis";

std::string order(int rbr, const char* payerAccount, const char* amount = "3596.13") {
    return std::to_string(rbr) + ", 'Milica Petrović', '" + payerAccount + "', '221', " + amount +
           ", 'JP EPS Beograd', '160-602-16', '97', '16 3220000111111111000', 'Račun za struju'";
}

void open(WindowHarness& h) {
    h.createWindow();
    h.w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.w()));
}

void retype(widgets::DBEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QVariant indicator(WindowHarness& h, int row, int role = Qt::DisplayRole) {
    return h.w().DBGrid1->model()->headerData(row, Qt::Vertical, role);
}

} // namespace

TEST(GridRows, AnOrderWithFindingsIsMarkedInTheRowIndicatorWithItsReasons) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder(kColumns, order(1, "000-0000000000000-00"));
    h.folder.insertOrder(kColumns, order(2, "160-602-17"));
    h.folder.insertOrder(kColumns, order(3, "160-602-16", "0"));
    open(h);
    QTRY_COMPARE(h.w().DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(indicator(h, 1).toString(), QStringLiteral("!"));
    EXPECT_EQ(indicator(h, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("račun platioca ima pogrešan kontrolni broj"));
    EXPECT_EQ(indicator(h, 1, Qt::BackgroundRole).value<QColor>(),
              mainwindow::FieldChecks::findingColor());
    EXPECT_EQ(indicator(h, 2).toString(), QStringLiteral("!"));
    EXPECT_EQ(indicator(h, 2, Qt::ToolTipRole).toString(),
              QStringLiteral("iznos mora biti veći od nule"));
    // The current row keeps its indicator; a right order has no mark and no tooltip.
    EXPECT_EQ(indicator(h, 0).toString(), widgets::QueryTableModel::browseIndicator());
    EXPECT_FALSE(indicator(h, 0, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(indicator(h, 0, Qt::BackgroundRole).isValid());

    // Mended in the fields and stored, the order loses its mark; spoiled while current, the
    // current row's tooltip gives the reasons at once.
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    ASSERT_EQ(h.w().ZQuery1.currentRow(), std::optional<std::size_t>(1));
    retype(h.w().DBEdit5, QStringLiteral("160-602-16"));
    click(h.w().Button4);
    EXPECT_EQ(h.folder.scalar("select pl_tr from virman where rbr = 2"), "160-602-16");
    QTRY_COMPARE(h.w().DBGrid1->model()->rowCount(), 3);
    EXPECT_FALSE(indicator(h, 1, Qt::ToolTipRole).isValid());
    EXPECT_EQ(indicator(h, 1).toString(), QString());
    h.w().DBGrid1->setFocus();
    QTest::keyClick(h.w().DBGrid1, Qt::Key_Down);
    retype(h.w().DBEdit5, QStringLiteral("160-602-18"));
    h.w().DBEdit2->setFocus(); // the typed text goes to the row
    EXPECT_EQ(indicator(h, 1, Qt::ToolTipRole).toString(),
              QStringLiteral("račun platioca ima pogrešan kontrolni broj"));
    EXPECT_TRUE(h.dialogs.errors().empty());
}

// The line under the grid's rows in the real window: the list's count and total amount,
// counted beside the window, and the selected rows' count and total.
#include "main/TotalsLine.h"

#include "WindowHarness.h"
#include "widgets/DBGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::click;
using testsupport::WindowHarness;

namespace {

QString line(WindowHarness& h) {
    auto* label = h.w().DBGrid1->findChild<QLabel*>(mainwindow::TotalsLine::labelName());
    return label ? label->text() : QStringLiteral("(no line)");
}

// Waits as QTRY_COMPARE does, then compares through the test framework, which QTRY_COMPARE
// outside a Qt test function does not: a wrong line fails the test.
void expectLine(WindowHarness& h, const char* expected) {
    const QString want = QString::fromUtf8(expected);
    if (!QTest::qWaitFor([&] { return line(h) == want; }))
        ADD_FAILURE() << "the line did not come in time";
    EXPECT_EQ(line(h).toStdString(), expected);
}

void clickRow(WindowHarness& h, int row, Qt::KeyboardModifiers modifiers = {}) {
    widgets::DBGrid* grid = h.w().DBGrid1;
    const QRect cell = grid->visualRect(grid->model()->index(row, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

} // namespace

TEST(TotalsLine, CountsTheListAndTheSelectionAndFollowsTheFilterAndTheDesksChanges) {
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'1', 1, 'Ana Jović', 10.50");
    h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'2', 1, 'Bora Ilić', 20.25");
    h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'3', 1, 'Jana Perić', 1000000");
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    expectLine(h, "Naloga: 3, ukupno 1,000,030.75");

    // A selection of more than the current order adds its own count and total, and follows
    // each click.
    clickRow(h, 0);
    clickRow(h, 2, Qt::ControlModifier);
    expectLine(h, "Naloga: 3, ukupno 1,000,030.75; izabrano: 2, ukupno 1,000,010.50");
    clickRow(h, 1, Qt::ShiftModifier);
    expectLine(h, "Naloga: 3, ukupno 1,000,030.75; izabrano: 3, ukupno 1,000,030.75");
    clickRow(h, 2, Qt::ControlModifier);
    expectLine(h, "Naloga: 3, ukupno 1,000,030.75; izabrano: 2, ukupno 30.75");
    clickRow(h, 1, Qt::ControlModifier);
    expectLine(h, "Naloga: 3, ukupno 1,000,030.75");

    // Every keystroke reopens the list, which drops the selection; the line ends at the last
    // one's totals.
    clickRow(h, 1, Qt::ShiftModifier);
    w.Edit3->setFocus();
    w.Edit3->selectAll();
    QTest::keyClicks(w.Edit3, QStringLiteral("ana"));
    expectLine(h, "Naloga: 2, ukupno 1,000,010.50");

    // Another desk's order shows at the next opening of the list; this desk's deletion and
    // its edited amount at once.
    h.folder.insertOrder("sifkom, rbr, pl_opis, iznos", "'4', 1, 'Dana', 0.25");
    click(w.Button4); // "Potvrdi/osveži": the whole list again
    expectLine(h, "Naloga: 4, ukupno 1,000,031.00");
    ASSERT_EQ(w.ZQuery1.fieldText("pl_opis"), "Ana Jović");
    click(w.Button3);
    expectLine(h, "Naloga: 3, ukupno 1,000,020.50");
    w.ZQuery1.setFieldText("iznos", "100");
    w.ZQuery1.post();
    expectLine(h, "Naloga: 3, ukupno 1,000,100.25");
    EXPECT_TRUE(h.dialogs.errors().empty());
}
